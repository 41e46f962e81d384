// What the reading's feeder tests share: a dump split into the record files of an in-memory
// folder and mirror-run by the generation's reader into the recording fan-out (checking mode),
// the calls it recorded and the section records they carried.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mf/mf_reader.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"
#include "support/recording_mf_fan_out.h"

namespace norvane::test {

using BGen = test::eMfGeneration;
inline constexpr BGen kMirrorGenerations[] = {BGen::Default, BGen::Gen3, BGen::Gen4};

inline const char* GenName(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

inline stMfRate MirrorRate(BGen eGen, bool bService, int iHundredths, uint64_t llAmount) {
  stMfRate r;
  r.bService = bService;
  r.ucType = eGen == BGen::Gen4 ? (bService ? 'S' : 't') : 0;
  r.iHundredths = iHundredths;
  r.llAmount = llAmount;
  return r;
}

class MfMirrorFixture : public ::testing::Test {
 protected:
  MfMirrorFixture() : m_scope(&m_fs) { m_fs.MakeFolders(Folder()); }

  std::string Folder() const { return m_fs.Root() + "/mf"; }

  // Splits the dump into the folder.
  void Split(const CMfScenario& s) {
    m_fs.Write(Folder() + "/dump.bin", s.Dump());
    m_eGen = s.Generation();
    ASSERT_EQ(Reader().iSplit("\\mf\\dump.bin", "\\mf\\"), 0);
  }
  // The generation's mirror run over the folder; its result.
  int RunMirror(int32_t lSimplified = 0) { return Reader().iRunMirror(&m_fan, "\\mf\\", lSimplified); }
  int Run(const CMfScenario& s, int32_t lSimplified = 0) {
    Split(s);
    return RunMirror(lSimplified);
  }

  CMfReaderBase& Reader() {
    if (m_eGen == BGen::Gen3) return m_reader3;
    if (m_eGen == BGen::Gen4) return m_reader4;
    return m_reader;
  }

  // The calls of one operation, in order.
  std::vector<std::string> Calls(const std::string& sName) const {
    std::vector<std::string> out;
    for (const std::string& s : m_fan.Calls()) {
      if (s.rfind(sName + "(", 0) == 0) out.push_back(s);
    }
    return out;
  }
  // The operations called, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const std::string& s : m_fan.Calls()) {
      if (s.rfind("SetMfSerialNumber(", 0) != 0) out.push_back(s.substr(0, s.find('(')));
    }
    return out;
  }
  // The record the call carried ("...#n)").
  template <class T>
  const T& BlockOf(const std::string& sCall) const {
    return m_fan.Block<T>(std::stoul(sCall.substr(sCall.rfind('#') + 1)));
  }
  // The record of the nth call of an operation.
  template <class T>
  const T& Section(const std::string& sName, size_t n = 0) const {
    const std::vector<std::string> calls = Calls(sName);
    if (n >= calls.size()) throw std::out_of_range(sName + " not called");
    return BlockOf<T>(calls[n]);
  }

  CFakeFs m_fs;
  CScopedEnv m_scope;
  CRecordingMfFanOut m_fan{CRecordingMfFanOut::kCheck};
  BGen m_eGen = BGen::Default;
  CMfReader m_reader;
  CMfReader3 m_reader3;
  CMfReader4 m_reader4;
};

// Two records are the same bytes.
template <class T>
bool bSameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace norvane::test
