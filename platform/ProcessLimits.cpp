/*
 * Estimates the address space a run needs from its core count and compares it with the soft limit
 * of the process. The overload that takes only Recording reads the limit and the cores, then
 * leaves the verdict and the message to the other.
 */
#include "platform/ProcessLimits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr uint64_t Mb = 1024 * 1024;

}  // namespace

uint64_t AddressSpaceNeeded(unsigned Cores, bool Recording) {
  const uint64_t Threads = std::min(std::max(Cores, 1u), 32u);
  // Recording on 4 cores needs 512 + 4 * 96 + 384 = 1280 MB.
  return 512 * Mb + Threads * 96 * Mb + (Recording ? 384 * Mb : 0);
}

std::string AddressSpaceProblem(uint64_t Limit, unsigned Cores, bool Recording) {
  const uint64_t Needed = AddressSpaceNeeded(Cores, Recording);
  if (Limit >= Needed) return "";
  return "the address-space limit (ulimit -v) is " + std::to_string(Limit / 1024) + " kB, and " +
         std::string(Recording ? "recording" : "drawing") + " needs about " + std::to_string(Needed / 1024) +
         " kB on this machine (" + std::to_string(std::min(std::max(Cores, 1u), 32u)) +
         " cores); raise it (ulimit -v " + std::to_string(Needed / 1024) + ") or lift it (ulimit -v unlimited)";
}

std::string AddressSpaceProblem(bool Recording) {
  struct rlimit Limit;
  // A limit that cannot be read stops no run.
  if (getrlimit(RLIMIT_AS, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return "";
  const long Cores = sysconf(_SC_NPROCESSORS_ONLN);
  return AddressSpaceProblem(uint64_t(Limit.rlim_cur), Cores > 0 ? unsigned(Cores) : 1u, Recording);
}
