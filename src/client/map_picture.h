#pragma once
// A top-down picture of a square of the world, with the height of what it shows: drawn
// once by a camera straight above its middle, then laid into a map camera's target turned
// to that camera's heading, colour and depth, so what is drawn live over it still hides
// behind what stands taller.

#include <string>

#include "client/gl.h"
#include "client/shader_program.h"
#include "platform/math/matrix.h"

namespace bv::client {

/// Where a picture lies: the square of the world it covers (its middle and half its side,
/// metres, on the ground plane) and the heights it spans.
struct PictureArea {
    float x = 0.0f, z = 0.0f;
    float halfSide = 0.0f;
    float top = 0.0f, bottom = 0.0f;
    int pixels = 0;

    /// Looking straight down from `top`, seeing down to `bottom`.
    Matrix4x4 ViewProjection() const;
    /// Whether the ground point (x, z) lies inside, at least `inset` metres from the edges.
    bool Holds(float px, float pz, float inset = 0.0f) const;
};

class MapPicture {
public:
    MapPicture() = default;
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    bool Init(std::string& error);
    /// Binds the picture's framebuffer for drawing `area` (made or resized as needed) and
    /// clears it; false when the driver cannot draw into it.
    bool BeginDrawing(const PictureArea& area);
    const PictureArea& Area() const { return area_; }
    /// Lays the picture into the bound target of a map camera seeing `viewProjection` (its
    /// projection's near and far planes `nearPlane` and `farPlane`, its eye at height
    /// `eyeY`): where the picture shows something within the camera's depth, its colour
    /// and its depth as the camera would have drawn them.
    void Lay(const Matrix4x4& viewProjection, float eyeY, float nearPlane, float farPlane);

private:
    void Free();

    ShaderProgram program_;
    GLint uToPicture_ = -1, uDepthMap_ = -1, uColor_ = -1, uDepth_ = -1;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, emptyVao_ = 0;
    int size_ = 0;
    PictureArea area_;
};

}  // namespace bv::client
