// Owns exactly one reference to an interface, or nothing, and gives it back
// once when it goes out of scope.
#pragma once

template <class I>
class ComPtr {
public:
  ComPtr() = default;
  // Adopts a reference the caller already holds; no AddRef.
  explicit ComPtr(I* adopted) noexcept : ptr(adopted) {}
  ~ComPtr() {
    if (ptr != nullptr) {
      ptr->Release();
    }
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  I* get() const noexcept { return ptr; }
  I* operator->() const noexcept { return ptr; }
  explicit operator bool() const noexcept { return ptr != nullptr; }
  // For engine calls that hand out a reference: gives back any reference
  // held and presets the pointer to null.
  I** out() noexcept {
    if (ptr != nullptr) {
      ptr->Release();
      ptr = nullptr;
    }
    return &ptr;
  }

private:
  I* ptr = nullptr;
};
