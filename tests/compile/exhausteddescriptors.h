// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace hx::test {

// Uses up every free file descriptor under a lowered limit while it lives,
// so that the next pipe the process asks for fails.
class ExhaustedDescriptors
{
  public:
    ExhaustedDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            m_taken.push_back(fd);
    }
    ~ExhaustedDescriptors()
    {
        for (int fd : m_taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    ExhaustedDescriptors(const ExhaustedDescriptors&) = delete;
    ExhaustedDescriptors& operator=(const ExhaustedDescriptors&) = delete;

  private:
    rlimit m_saved{};
    std::vector<int> m_taken;
};

} // namespace hx::test
