#pragma once
// ZNameObj: marks a name as in use for as long as it holds it, and tells
// whether a name is in use by any process of this user. Several holders may
// share a name; it stays in use until the last of them lets go or ends.

#include <QString>

#include <memory>

namespace platform {
class NameClaim;
}

namespace penpanel {

// Serialises the probes of one name across processes.
inline constexpr const char* kNameObjProbeKeyPrefix = "ZNameObj_20230207:";

class ZNameObj {
 public:
  ZNameObj();
  ~ZNameObj();  // releases a held name
  ZNameObj(const ZNameObj&) = delete;
  ZNameObj& operator=(const ZNameObj&) = delete;

  // Holds `name` (after letting go of a name held before); false for an empty
  // or unusable name. A name already held elsewhere is joined: true.
  bool Claim(const QString& name);
  void Release();
  const QString& Name() const { return m_Name; }

  static bool IsNameUsed(const QString& name);

 private:
  QString m_Name;
  std::unique_ptr<platform::NameClaim> m_Claim;
};

}  // namespace penpanel
