#pragma once
// The live instances of one component type, in creation order, so the renderer can find
// cameras, lights and renderers without walking the scene tree. Main thread only.

#include <algorithm>
#include <vector>

namespace bv {

template <class T>
class Registry {
public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        auto& v = Items();
        // Scenes tear down newest first, so the search from the back is usually short.
        auto it = std::find(v.rbegin(), v.rend(), item);
        if (it != v.rend()) v.erase(std::next(it).base());
    }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace bv
