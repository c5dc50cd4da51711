#pragma once
// A name marked as in use: a shared flock on <runtime>/names/N, held by every
// claimer of N. N is in use while any claimer holds it; the kernel drops a
// claim when its process ends in any way, so a crashed claimer leaves nothing.

#include <memory>
#include <string>

#include "platform/ipc/unique_fd.h"

namespace platform {

class NameClaim {
 public:
  ~NameClaim() = default;  // closing the descriptor drops the claim
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;

  // Joins the claimers of `name`. Null on failure with `error` (an errno value).
  static std::unique_ptr<NameClaim> Claim(const std::string& name, int& error);
  // True while some claimer, in any process, holds `name`. Creates no file and
  // no folder. Two probes of one name must not run at once (each takes the
  // exclusive lock for a moment, and would see the other as a claimer).
  static bool IsClaimed(const std::string& name);

 private:
  explicit NameClaim(UniqueFd fd) : m_Fd(std::move(fd)) {}
  UniqueFd m_Fd;
};

}  // namespace platform
