#pragma once
// Weak handles between scene objects. Every engine object owns a small shared block that
// it clears when it is destroyed; a Ref reads that block, so a reference to a destroyed
// object reads empty instead of dangling. Never keep a raw pointer across frames.

#include <memory>

namespace bv {

struct RefBlock {
    bool alive = true;
};

/// Base of everything a Ref can point at (objects and components).
class Object {
public:
    Object() : block_(std::make_shared<RefBlock>()) {}
    virtual ~Object() { block_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<RefBlock>& Block() const { return block_; }

private:
    std::shared_ptr<RefBlock> block_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) block_ = static_cast<const Object*>(p)->Block();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return block_ && block_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        block_.reset();
        ptr_ = nullptr;
    }

private:
    std::shared_ptr<RefBlock> block_;
    T* ptr_ = nullptr;
};

}  // namespace bv
