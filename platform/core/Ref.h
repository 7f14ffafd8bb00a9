#pragma once
#include <memory>

namespace engine {

// Base of everything a scene can destroy. A destroyed object reads as empty through every Ref.
class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object() = default;
    bool isDestroyed() const { return destroyed_; }

  protected:
    friend class Engine;
    friend class GameObject;
    bool destroyed_ = false;
};

// Weak reference to an Object (GameObject or component). Empty once its target is destroyed,
// like a destroyed object comparing equal to null; it never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* target) {
        if (target) {
            weak_ = target->weak_from_this();
            ptr_ = target;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : weak_(other.weak_), ptr_(other.ptr_) {}

    T* get() const { return (ptr_ && !weak_.expired() && !ptr_->isDestroyed()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    template <class U>
    friend class Ref;
    std::weak_ptr<Object> weak_;
    T* ptr_ = nullptr;  // valid only while weak_ has not expired
};

template <class T>
Ref<T> RefTo(T* target) {
    return Ref<T>(target);
}

}  // namespace engine
