// The ways another user (the second user, O) of a folder shared with the user (V) could give a
// call a file of theirs at a name V gives to read, sign or rename, and the ways V's own files
// stand that the call still takes. Each way is made fresh in a folder of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "support/forwarding_env.h"

namespace norvane::test {

enum class eCallerWay {
  kOthersLinkAtName,       // V's file moved away, O's link to O's file at its name (0770 folder)
  kOthersLinkAtNameSetgid, // the same in a 2770 folder
  kOthersFolderInPlace,    // V's 0700 subfolder renamed away, O's 0755 folder of that name with O's file
  kOthersLinkOnWay,        // O's link named as V's subfolder, to O's folder holding O's file
  kOwnLinkAtName,          // V's own link at the name, to V's file in V's own folder
  kOwnFileOwnFolder,       // V's file in V's 0700 folder: taken
  kOwnFileGroupFolder,     // V's file in a 0770 folder: taken
  kOwnLinkToFolder,        // V's file behind V's own link to V's folder, the link in a 0770 folder: taken
};

struct stCallerWayCase {
  eCallerWay eWay;
  const char* szName;
  bool bTaken;  // the call reads V's file
};
// Every way, those that need a second user left out when the tests cannot play one.
std::vector<stCallerWayCase> CallerWays();

// Makes the way in a new folder sParent/szTag: V's file holds sOwn, O's file sOthers, both named
// sLeaf where the call looks. The name to give the call (a host path).
std::string MakeCallerWay(eCallerWay eWay, const std::string& sParent, const char* szTag, const std::string& sLeaf,
                          const std::string& sOwn, const std::string& sOthers);

// A name missing when the call walks it: right after the walk of sName, O's file (sOthers) is put
// at that name, where a later open of the name would find it.
class CPlantAfterWalkEnv : public CForwardingEnv {
 public:
  CPlantAfterWalkEnv(CEnv& inner, std::string sName, std::string sOthers)
      : CForwardingEnv(inner), m_sName(std::move(sName)), m_sOthers(std::move(sOthers)) {}
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder = nullptr) override;
  int iPlanted() const { return m_iPlanted; }

 private:
  std::string m_sName, m_sOthers;
  int m_iPlanted = 0;
};

}  // namespace norvane::test
