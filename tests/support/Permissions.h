#pragma once
// Tests of files that may not be written, also when the tests run as root.

#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, this thread writes only where the file permissions allow, also as root:
// it gives up the capabilities that override them (and takes them back at the end).
class PermissionsApply {
 public:
  PermissionsApply() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved_, sizeof reduced);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    syscall(SYS_capset, &header_, reduced);
  }
  ~PermissionsApply() { syscall(SYS_capset, &header_, saved_); }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};
