/*
 * Builds, links, searches and takes apart the tree of scene objects. Ownership sits in one list at
 * a time, the parent's children_ or the scene's roots_: Create fills it, and SetParent moves an
 * object between lists through DetachFromParent. Activation flows down the tree: SetActive and
 * SetParent call RefreshActive, which updates the cached activeInHierarchy_ and tells the engine.
 * The name and tag finders share one walk that skips inactive subtrees. Creating and destroying go
 * through the current engine, while activation and attaching components also work without one.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bv {
namespace {

// The table is built on the first call, so it is ready whenever another function asks for it.
// Slots given no name here stay empty, which LayerFromName treats as unnamed.
std::array<std::string, GameObject::kLayerCount>& LayerNames() {
    static std::array<std::string, GameObject::kLayerCount> names = [] {
        std::array<std::string, GameObject::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

// Leaves parent_ and scene_ null; Create fills in scene_, and parent_ if there is one, before it
// hands out the pointer.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

// The explicit order matters: left to implicit destruction, components_ would go before children_
// because it is declared last. Refs to this object still read alive during both clears, as the
// flag drops in the Object base destructor, which runs afterwards.
GameObject::~GameObject() {
    // Children and components go before the transform they hang on.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = Engine::Current();
    // make_unique cannot reach the private constructor, hence the plain new. The raw pointer taken
    // next stays valid after the move, since only ownership changes hands.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent;
        go->scene_ = parent->scene_;
        // A new object has activeSelf_ true, so its effective state is simply the parent's. It is
        // set directly, without RefreshActive and its engine notification.
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene* scene = engine.CreationScene();
        go->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    return go;
}

GameObject* GameObject::Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                                    GameObject* parent) {
    Engine& engine = Engine::Current();
    if (!recipe) {
        Log::Error("Instantiate was given an empty template");
        return nullptr;
    }
    engine.BeginConstruction();
    GameObject* root = recipe();
    if (root) {
        // Reparenting comes before the pose, so position and rotation are applied under the final
        // parent. Passing false skips restoring the old pose, which the next two lines would
        // overwrite anyway.
        if (parent && root->parent_ != parent) root->SetParent(parent, false);
        root->transform_.SetPosition(position);
        root->transform_.SetRotation(rotation);
    }
    // Runs for a null root too, so the BeginConstruction above is matched even when the recipe
    // builds nothing.
    engine.EndConstruction(root);
    return root;
}

GameObject* GameObject::Instantiate(const Template& recipe, GameObject* parent) {
    Engine& engine = Engine::Current();
    if (!recipe) {
        Log::Error("Instantiate was given an empty template");
        return nullptr;
    }
    engine.BeginConstruction();
    GameObject* root = recipe();
    if (root && parent && root->parent_ != parent) root->SetParent(parent, false);
    engine.EndConstruction(root);
    return root;
}

void GameObject::Destroy(GameObject* object, float delay) {
    // An object already marked as destroying is not queued a second time.
    if (!object || object->destroying_) return;
    Engine::Current().QueueDestroy(*object, delay);
}

void GameObject::Destroy(Component* component) {
    if (!component) return;
    Engine::Current().QueueDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().MakeSurvivor(*object);
}

namespace detail {
void ForEachLiveRoot(const std::function<bool(GameObject&)>& visit) {
    Engine::Current().ForEachLiveRoot(visit);
}
}  // namespace detail

namespace {
// Depth-first search that tests an object before its children. An inactive object ends its branch,
// because nothing below it can be active in the hierarchy either.
GameObject* FindIn(GameObject& o, const std::function<bool(GameObject&)>& match) {
    if (!o.ActiveInHierarchy()) return nullptr;
    if (match(o)) return &o;
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (GameObject* f = FindIn(*o.Child(i), match)) return f;
    }
    return nullptr;
}

// The visitor returns true while nothing has matched, so the result is the first match in root
// order, or null.
GameObject* FindLive(const std::function<bool(GameObject&)>& match) {
    GameObject* found = nullptr;
    detail::ForEachLiveRoot([&](GameObject& root) {
        found = FindIn(root, match);
        return found == nullptr;
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindLive([&](GameObject& o) { return o.name_ == name && !o.destroying_; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindLive([&](GameObject& o) { return o.tag_ == tag && !o.destroying_; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    // The predicate collects matches but returns false, so the search does not stop at a hit and
    // covers the remaining active objects. Children of a match are searched as well.
    FindLive([&](GameObject& o) {
        if (o.tag_ == tag && !o.destroying_) out.push_back(&o);
        return false;
    });
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("A layer must be between 0 and 31: " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    ForEachInTree([&](GameObject& o) { o.SetLayer(layer); });
}

// Unnamed slots are skipped, so an empty name gives -1 instead of the first free slot. If two
// layers share a name, the lower index wins.
int GameObject::LayerFromName(std::string_view name) {
    auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i) {
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

// The view points into the shared table, so it must not be kept across a SetLayerName call for the
// same layer.
std::string_view GameObject::LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

void GameObject::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes:
    // the effective state stays false and RefreshActive returns at once.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value means
    // the whole subtree is already right.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // The engine callback may destroy this object. The weak handle reveals that before children_
    // is touched.
    Ref<GameObject> keep(this);
    if (Engine* e = Engine::CurrentOrNull()) e->OnActivationChanged(*this, now);
    if (!keep) return;
    // Passes the member rather than now, since the callback may have switched the object again.
    // Indexing with a fresh size check tolerates children added along the way.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Consumes one name per pass: for "arm/hand" the first pass finds "arm" and leaves "hand", the
// second finds "hand" and leaves nothing. A missing name gives null, and so does an empty path.
// Among siblings with equal names the first wins, and inactive children are found too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// Hands ownership to the caller, who must store it in another list or the object is deleted.
// scene_ is left as it was; null means the object was not in its list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise delete this object.
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so it also refuses making an object its own
    // parent. A cycle would leave the tree owning itself, with no root.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent an object under its own descendant: " + name_);
            return;
        }
    }
    // The pose is read while the old parent is still linked, because detaching changes what it is
    // relative to.
    Vector3 pos = transform_.Position();
    Quaternion rot = transform_.Rotation();
    Scene* oldScene = scene_;
    std::unique_ptr<GameObject> owned = DetachFromParent();
    if (!owned) return;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
        // Descendants carry their own scene_ pointer, so a move between scenes has to update the
        // whole subtree.
        if (parent->scene_ != oldScene)
            ForEachInTree([&](GameObject& o) { o.scene_ = parent->scene_; });
    } else {
        oldScene->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t steps) {
    // The owner is set and the component stored before the engine hears of it, so the callback
    // sees an attached behaviour. Components that are not a Behaviour drop the steps value.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        b->steps_ = steps;
        if (Engine* e = Engine::CurrentOrNull()) e->OnBehaviourAdded(*b);
    }
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    // The size is read again on each pass, so children that the visitor appends to this object are
    // visited too.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(visit);
}

}  // namespace bv
