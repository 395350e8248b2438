#include "client/image_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace bv::client {
namespace {

float Area(const std::vector<Vector2>& t) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

Vector2 Centroid(const std::vector<Vector2>& t) {
    Vector2 c;
    for (const Vector2& p : t) c = c + p;
    return c / static_cast<float>(t.size());
}

std::unique_ptr<Image> FilledPtr(FillMethod m, float amount, int origin, bool clockwise) {
    auto p = std::make_unique<Image>();
    Image& img = *p;
    img.SetType(ImageType::Filled);
    img.SetFillMethod(m);
    img.SetFillAmount(amount);
    img.SetFillOrigin(origin);
    img.SetFillClockwise(clockwise);
    return p;
}

// Images live on objects; these are free-standing only to feed the geometry.
const Image& Filled(FillMethod m, float amount, int origin, bool clockwise = true) {
    static std::vector<std::unique_ptr<Image>> keep;
    keep.push_back(FilledPtr(m, amount, origin, clockwise));
    return *keep.back();
}

TEST(ImageFillTest, StraightFillsCoverTheAmountAndRadialOnesSweepIt) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        float last = 0.0f;
        for (float amount : {0.1f, 0.125f, 0.25f, 0.5f, 0.63f, 0.875f, 0.9f}) {
            std::vector<Vector2> t;
            FillTriangles(Filled(m, amount, 0), t);
            const float area = Area(t);
            // A radial fill sweeps an angle; its area matches the amount only at eighths,
            // where the square's symmetry evens it out.
            const bool eighth = std::fabs(amount * 8.0f - std::round(amount * 8.0f)) < 1e-4f;
            if (m != FillMethod::Radial360 || eighth) {
                EXPECT_NEAR(area, amount, 1e-4f) << static_cast<int>(m) << " " << amount;
            }
            EXPECT_GT(area, last);
            last = area;
            for (const Vector2& p : t) {
                EXPECT_GE(p.x, -1e-5f);
                EXPECT_LE(p.x, 1 + 1e-5f);
                EXPECT_GE(p.y, -1e-5f);
                EXPECT_LE(p.y, 1 + 1e-5f);
            }
        }
    }
}

TEST(ImageFillTest, EmptyFullAndSimpleImages) {
    std::vector<Vector2> t;
    FillTriangles(Filled(FillMethod::Radial360, 0.0f, 0), t);
    EXPECT_TRUE(t.empty());
    FillTriangles(Filled(FillMethod::Horizontal, 1.0f, 0), t);
    EXPECT_NEAR(Area(t), 1.0f, 1e-6f);
    Image simple;
    simple.SetFillAmount(0.2f);  // ignored: a simple image is always whole
    t.clear();
    FillTriangles(simple, t);
    EXPECT_NEAR(Area(t), 1.0f, 1e-6f);
}

TEST(ImageFillTest, FillsGrowFromTheirOriginAndTurnTheirWay) {
    std::vector<Vector2> t;
    FillTriangles(Filled(FillMethod::Horizontal, 0.3f, Image::kOriginRight), t);
    EXPECT_GT(Centroid(t).x, 0.8f);
    t.clear();
    FillTriangles(Filled(FillMethod::Vertical, 0.3f, Image::kOriginTop), t);
    EXPECT_GT(Centroid(t).y, 0.8f);
    // A quarter from the top, clockwise: the top-right quarter; anticlockwise: top-left.
    t.clear();
    FillTriangles(Filled(FillMethod::Radial360, 0.25f, Image::kRadialTop, true), t);
    EXPECT_GT(Centroid(t).x, 0.55f);
    EXPECT_GT(Centroid(t).y, 0.55f);
    t.clear();
    FillTriangles(Filled(FillMethod::Radial360, 0.25f, Image::kRadialTop, false), t);
    EXPECT_LT(Centroid(t).x, 0.45f);
    EXPECT_GT(Centroid(t).y, 0.55f);
}

// A spinner's picture turns about its middle: a quarter turn anticlockwise carries the
// right edge's middle to the top on screen (y runs down there), and a half turn swaps the
// corners; unturned it lies as laid out.
TEST(ImageFillTest, APictureTurnsWithItsObjectAboutItsMiddle) {
    const UiRect rect{100.0f, 200.0f, 40.0f, 40.0f};
    struct Case {
        float degrees;
        Vector2 square, screen;
    } cases[] = {
        {0.0f, {0.0f, 0.0f}, {100.0f, 240.0f}},   {0.0f, {1.0f, 1.0f}, {140.0f, 200.0f}},
        {90.0f, {1.0f, 0.5f}, {120.0f, 200.0f}},  {-90.0f, {1.0f, 0.5f}, {120.0f, 240.0f}},
        {180.0f, {0.0f, 0.0f}, {140.0f, 200.0f}},
    };
    for (const Case& c : cases) {
        Vector2 at = OnScreen(c.square, rect, Quaternion::Euler(0.0f, 0.0f, c.degrees));
        EXPECT_NEAR(at.x, c.screen.x, 1e-3f) << c.degrees;
        EXPECT_NEAR(at.y, c.screen.y, 1e-3f) << c.degrees;
    }
}

}  // namespace
}  // namespace bv::client
