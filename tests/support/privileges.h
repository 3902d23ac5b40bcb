// File permissions that hold for the super-user too: the super-user passes
// over read, write and search permissions through capabilities, which a test
// process can give up. Giving them up is for good, so it belongs in a child
// process (the body of a death test, or after fork).
//
//   EXPECT_EXIT(
//       {
//         TalvoTest::DropPermissionOverride();
//         ... code that must meet the folder's permissions ...
//         std::_Exit(ok ? 0 : 1);
//       },
//       ::testing::ExitedWithCode(0), "");
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TalvoTest
{
// Removes the capabilities to override file permissions (read, write and
// search any file or folder, act as the owner of any file) from this process;
// a process without them (any ordinary user) is unchanged. False when the
// capabilities could not be read or set.
inline bool DropPermissionOverride()
{
  __user_cap_header_struct header = {};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  header.pid = 0;
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0)
    return false;
  const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
  data[0].effective &= ~mask;
  data[0].permitted &= ~mask;
  data[0].inheritable &= ~mask;
  return ::syscall(SYS_capset, &header, data) == 0;
}
}  // namespace TalvoTest
