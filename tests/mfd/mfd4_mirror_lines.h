// The mirror's text as lines, and the lines the layout C item renderer writes for a ledger item
// of the generation 4 dump builder: what a mirror test looks for under a document's COO.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "mirror/mirror_items.h"
#include "mirror/mirror_writer.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {

using Lines = std::vector<std::string>;

inline Lines SplitLines(const std::string& sText) {
  Lines lines;
  std::string sLine;
  std::istringstream in(sText);
  while (std::getline(in, sLine)) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    lines.push_back(sLine);
  }
  return lines;
}

// The index of the first line of `want` found as a run in `lines` from nFrom, or npos.
inline size_t FindRun(const Lines& lines, const Lines& want, size_t nFrom) {
  for (size_t i = nFrom; i + want.size() <= lines.size(); ++i) {
    size_t n = 0;
    while (n < want.size() && lines[i + n] == want[n]) ++n;
    if (n == want.size()) return i;
  }
  return std::string::npos;
}

// The lines the layout C item renderer writes for a ledger item: the quantity and total of its own
// record, which its adjustments and cancellations follow on lines of their own.
inline Lines RenderedItem(const stMfd4LedgerItem& it) {
  CMirrorWriter w;
  w.AllocMirrorBuffer();
  stMirrorItem item{};
  item.iLineForm = it.iLineForm;
  item.iItem = it.iNumber;
  item.szCode = it.sCode.c_str();
  item.szDescription = it.sDescription.c_str();
  item.llQuantity = it.llSoldQuantity;
  item.iQuantityDecimals = it.iQuantityDecimals;
  item.szUnit = it.sUnit.c_str();
  item.llPrice = it.llUnitPrice;
  item.iPriceDecimals = it.iPriceDecimals;
  item.szTaxCode = it.sMirrorTax.c_str();
  item.iIat = it.bRounding ? 1 : 0;
  item.llTotal = it.llSoldTotal;
  RenderItemC(w, item);
  Lines lines = SplitLines(std::string(w.MirrorText(), w.MirrorLength()));
  w.FreeMirrorBuffer();
  return lines;
}

}  // namespace norvane::test
