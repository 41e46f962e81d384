// The file layer as a FAT or exFAT medium shows it, while bOn: every file and folder shows the
// mount's mode (0755, whatever was asked), no second name can be made, and the file system says
// it keeps neither. Owners, types and single names stay as the host has them.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"
#include "support/forwarding_env.h"

namespace norvane::test {

class CNoModesView : public CForwardingEnv {
 public:
  static constexpr unsigned kMountMode = 0755;
  explicit CNoModesView(CEnv& inner) : CForwardingEnv(inner) {}
  bool bOn = false;

  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    const bool b = Inner().LookAtName(sPath, info);
    Show(info);
    return b;
  }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenNoFollow(sPath, info);
    Show(info);
    return pFile;
  }
  bool GetPermissions(const std::string& sPath, unsigned& uMode) override {
    const bool b = Inner().GetPermissions(sPath, uMode);
    if (bOn) uMode = kMountMode;
    return b;
  }
  bool LinkFile(const std::string& sFrom, const std::string& sTo) override {
    return !bOn && Inner().LinkFile(sFrom, sTo);
  }
  bool KeepsModesAndLinks(const std::string& sPath) override { return !bOn && Inner().KeepsModesAndLinks(sPath); }

 private:
  void Show(stNameInfo& info) const {
    if (bOn && (info.bRegular || info.bFolder)) info.uMode = kMountMode;
  }
};

}  // namespace norvane::test
