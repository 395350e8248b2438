#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, ordered children and
// owned components. Roots are owned by their scene, children by their parent.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace bv {

class Scene;

/// A template is a recipe: a function that builds an object tree and returns its root.
using Template = std::function<GameObject*()>;

class GameObject : public Object {
public:
    static constexpr int kLayerCount = 32;

    /// Creates an active object as a root of the scene being built or run, or under `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Runs the template, places its root and then wakes the whole tree at once.
    static GameObject* Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                                   GameObject* parent = nullptr);
    static GameObject* Instantiate(const Template& recipe, GameObject* parent = nullptr);
    /// Marks an object (with its children) for destruction at the end of the frame.
    static void Destroy(GameObject* object, float delay = 0.0f);
    /// Marks one component for destruction at the end of the frame.
    static void Destroy(Component* component);
    /// Keeps a root object (and its subtree) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Look-ups across the running scene and the objects that survive loads. Inactive
    // objects are not found, as in the editor's own finder.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType();

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    /// Layers 0-31; other values are refused with an error in the log.
    void SetLayer(int layer);
    /// Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);
    static int LayerFromName(std::string_view name);  // -1 when unnamed
    static std::string_view LayerName(int layer);
    static void SetLayerName(int layer, std::string name);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    /// True from the Destroy call on.
    bool IsDestroying() const { return destroying_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    /// Direct child by name, or a path "a/b/c" of names below this object.
    GameObject* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Visits this object and all descendants, depth first, parents before children.
    void ForEachInTree(const std::function<void(GameObject&)>& visit);

private:
    friend class Engine;
    friend class Scene;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c, uint8_t steps);
    void RefreshActive(bool parentActive);
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
void ForEachLiveRoot(const std::function<bool(GameObject&)>& visit);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::StepsOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    detail::ForEachLiveRoot([&](GameObject& root) {
        found = root.GetComponentInChildren<T>(false);
        return found == nullptr;
    });
    return found;
}

}  // namespace bv
