// Argument blocks and line capture shared by the mirror tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mirror/mirror_writer.h"

namespace norvane::test {

// Copies a text into a fixed slot, always terminated.
template <size_t N>
void Put(char (&acSlot)[N], const std::string& sText) {
  std::memset(acSlot, 0, N);
  std::memcpy(acSlot, sText.data(), std::min(sText.size(), N - 1));
}

// The lines in a writer's buffer (nothing flushed yet), without their line feeds.
inline std::vector<std::string> BufferedLines(const CMirrorWriter& writer) {
  std::vector<std::string> lines;
  std::string sText(writer.MirrorText(), writer.MirrorLength());
  size_t nAt = 0;
  while (nAt < sText.size()) {
    size_t nEnd = sText.find('\n', nAt);
    if (nEnd == std::string::npos) nEnd = sText.size();
    lines.push_back(sText.substr(nAt, nEnd - nAt));
    nAt = nEnd + 1;
  }
  return lines;
}

// Identification used by the header tests: company lines 1, 3 and 4, CNPJ and IE, no IM.
template <typename T>
T MakeDocId() {
  T id{};
  Put(id.szCompanyLine[0], "EMPRESA TESTE LTDA");
  Put(id.szCompanyLine[2], "RUA DAS FLORES, 100");
  Put(id.szCompanyLine[3], "CENTRO - SAO PAULO");
  Put(id.szCnpj, "12.345.678/0001-90");
  Put(id.szIe, "111.222.333.444");
  Put(id.szEcfNumber, "001");
  id.iFirstCoo = 1;
  id.iLastCoo = 999999;
  return id;
}

inline stMirrorDocIdB MakeDocIdB(int32_t iIdLineMode = 1) {
  stMirrorDocIdB id = MakeDocId<stMirrorDocIdB>();
  id.iIdLineMode = iIdLineMode;
  return id;
}

inline stMirrorDocIdC MakeDocIdC(int32_t iIdLineMode = 1) {
  stMirrorDocIdC id = MakeDocId<stMirrorDocIdC>();
  id.iIdLineMode = iIdLineMode;
  return id;
}

template <typename T>
T MakeConsumer(bool bAllFields) {
  T consumer{};
  if (bAllFields) {
    Put(consumer.szConsumerId, "123.456.789-09");
    Put(consumer.szConsumerAddress, "RUA A, 1");
    Put(consumer.szConsumerAddress2, "APTO 2");
  }
  Put(consumer.szConsumerName, "FULANO DE TAL");
  return consumer;
}

// Counters with distinct values; the slots no renderer reads hold values that would show.
template <typename T>
T MakeCounters() {
  T counters{};
  counters.iCoo = 1234;
  counters.iCcf = 56;
  counters.iGnf = 78;
  counters.iGrg = 9;
  counters.iCer = 3;
  counters.iCdc = 12;
  counters.iCfc = 7;
  counters.iNfc = 8;
  counters.iCrz = 555;
  if constexpr (requires { counters.iReserved1; }) {
    counters.iReserved1 = counters.iReserved4 = counters.iReserved11 = 999;
  } else {
    counters.iReserved3 = counters.iReserved7 = 999;
  }
  return counters;
}
inline stMirrorCountersA MakeCountersA() { return MakeCounters<stMirrorCountersA>(); }
inline stMirrorCountersBC MakeCountersBC() { return MakeCounters<stMirrorCountersBC>(); }

inline stMirrorFooterId MakeFooterId() {
  stMirrorFooterId id{};
  Put(id.szModel, "KV-100");
  Put(id.szBrand, "KORVA");
  Put(id.szEcfType, "ECF-IF");
  Put(id.szEcfNumber, "001");
  Put(id.szSerial, "KV0123456789012345");
  id.cVersionMajor = 1;
  id.cVersionMinor = 0;
  id.cVersionRelease = 2;
  return id;
}

// Day 8836 is 11/03/2024; 45296 seconds are 12:34:56.
constexpr int32_t kDay = 8836;
constexpr int32_t kSeconds = 45296;
constexpr const char* kGrandTotal = "GT0123456789ABCDEF";
constexpr const char* kCode36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace norvane::test
