#pragma once

namespace launcher::platform::win32_backend {

// COM initialised on the calling thread for the life of the object (CoInitialize before,
// CoUninitialize after), nested calls included. A thread already in another apartment model
// can use COM as it is and is left alone.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  bool usable() const { return usable_; }

 private:
  bool initialised_ = false;
  bool usable_ = false;
};

}  // namespace launcher::platform::win32_backend
