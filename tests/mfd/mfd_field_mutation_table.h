// The field mutation table's dumps: the records of the end mutation table that hold field ranges
// the builders' ledgers name (identification records, counter blocks, generation 4's cancellation
// data block and configuration record, items' heads), and a coupon of every item form; each last
// in its dump or followed by a coupon.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "mfd/mfd_end_mutation_table.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test::end_mutation {

inline const char* SpanName(eMfdSpan e) {
  switch (e) {
    case eMfdSpan::kEcfIdentification: return "ECF identification";
    case eMfdSpan::kUserIdentification: return "user identification";
    case eMfdSpan::kCounters: return "counter block";
    case eMfdSpan::kItemHead: return "item head";
    case eMfdSpan::kCancellationBlock: return "cancellation data block";
    case eMfdSpan::kConfigurationRecord: return "configuration record";
  }
  return "";
}

// A coupon whose items carry each code form (text, packed digits with a single last digit,
// "789" and digit pairs), a unit, a rate letter or a fixed tax code; bFollowed: a coupon behind it.
inline stBuilt ItemFormsDump(int iGeneration, bool bFollowed) {
  const int d = kDay;
  stBuilt out;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    StartDump(b);
    out.nLast = b.Size();
    stMfd4Item text = Mfd4Item("111", "PRODUTO A", 1000, 500);
    text.sUnit = "UN";
    stMfd4Item packed = Mfd4Item("12345", "PRODUTO B", 2000, 250, eMfd4Code::kPacked);
    packed.sUnit = "KG";
    packed.cRate = 'b';
    stMfd4Item prefixed = Mfd4Item("78912345678", "PRODUTO C", 1000, 300, eMfd4Code::k789);
    prefixed.iFixedByte = 0xA0;  // F1
    b.BeginCupom({d, 31000}).Item(text).Item(packed).Item(prefixed).Payment(1, 1300).EndCupom({d, 31050});
    out.nEnd = b.Size();
    if (bFollowed) b.BeginCupom({d, 80000}).Item(Mfd4Sold("1003", 1000, 300, 'a')).Payment(1, 300).EndCupom({d, 80050});
    out.data = b.Data();
    out.spans = b.Ledger().spans;
    return out;
  }
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  StartDump(b);
  out.nLast = b.Size();
  stMfdItem text = Product(500);
  text.sCode = "111";
  text.sUnit = "UN";
  stMfdItem packed = Product(250);
  packed.sCode = "12345";
  packed.eForm = eCodeForm::Packed;
  packed.sUnit = "KG";
  packed.sTax = "Tb";
  packed.llQuantity = 2000;
  stMfdItem prefixed = Product(300);
  prefixed.sCode = "78912345678";
  prefixed.eForm = eCodeForm::Packed789;
  prefixed.sTax = "F1";
  b.BeginCupom({d, 31000}).Item(text).Item(packed).Item(prefixed);
  b.Payment(1, b.Subtotal()).EndCupom({d, 31050});
  out.nEnd = b.Size();
  if (bFollowed) b.BeginCupom({d, 80000}).Item(Product(300)).Payment(1, 300).EndCupom({d, 80050});
  out.data = b.Data();
  out.spans = b.Ledger().spans;
  return out;
}

// One generation and one record that holds field ranges: last in its dump, and followed; or
// one of the records every dump starts with (the identifications, generation 4's configuration
// record), in the middle of a dump that ends in a coupon.
struct stFieldShard {
  int iGeneration;
  eLast last;
  bool bItemForms = false;  // the coupon of ItemFormsDump
  bool bLeading = false;    // the dump's first record of its kind
};

// The positions a shard's record takes: last (false) and followed (true).
inline std::vector<bool> FieldPositions(const stFieldShard& s) {
  return s.bLeading ? std::vector<bool>{true} : std::vector<bool>{false, true};
}

inline stBuilt FieldShardDump(const stFieldShard& s, bool bFollowed) {
  if (s.bItemForms) return ItemFormsDump(s.iGeneration, bFollowed);
  if (!s.bLeading) return Build(s.iGeneration, s.last, false, bFollowed);
  stBuilt built = Build(s.iGeneration, eLast::kCoupon);
  const eMfdSpan eKind = s.last == eLast::kEcfIdentification   ? eMfdSpan::kEcfIdentification
                         : s.last == eLast::kUserIdentification ? eMfdSpan::kUserIdentification
                                                                : eMfdSpan::kConfigurationRecord;
  for (const stMfdSpan& span : built.spans) {
    if (span.eKind != eKind) continue;
    // From the record's template word to its end (a configuration record's end template).
    built.nLast = span.llOffset - 2;
    built.nEnd = span.llOffset + span.llLength + (eKind == eMfdSpan::kConfigurationRecord ? 2 : 0);
    break;
  }
  return built;
}

// The ledger's spans inside the record.
inline std::vector<stMfdSpan> SpansOfRecord(const stBuilt& built) {
  std::vector<stMfdSpan> spans;
  for (const stMfdSpan& span : built.spans) {
    if (span.llOffset >= built.nLast && span.llOffset + span.llLength <= built.nEnd) spans.push_back(span);
  }
  return spans;
}

inline std::vector<stFieldShard> FieldShards() {
  std::vector<stFieldShard> shards;
  for (int iGeneration : {2, 3, 4}) {
    for (eLast last : LastKinds(iGeneration)) {
      if (!SpansOfRecord(Build(iGeneration, last)).empty()) shards.push_back({iGeneration, last, false});
    }
    shards.push_back({iGeneration, eLast::kCoupon, true});
    for (eLast last : {eLast::kEcfIdentification, eLast::kUserIdentification}) {
      shards.push_back({iGeneration, last, false, true});
    }
    if (iGeneration == 4) shards.push_back({iGeneration, eLast::kConfigurationEvent, false, true});
  }
  return shards;
}

// The records the loop reads past when they fail, the files carrying the last whole one's values
// (design notes, "a failed record gives nothing"): in the middle of a dump such a record that
// fails reads as the dump without it.
inline bool bReadPastWhenFailed(eLast last) {
  switch (last) {
    case eLast::kEcfIdentification:
    case eLast::kUserIdentification:
    case eLast::kConfigurationEvent:
    case eLast::kInterventionEntry:
    case eLast::kDatedInterventionEntry:
    case eLast::kFiscalMemoryReading:
    case eLast::kDatedFiscalMemoryReading:
      return true;
    default:
      return false;
  }
}

// The dump without its record: what a failed record that the loop reads past reads as.
inline Bytes WithoutRecord(const stBuilt& built) {
  return built.data.substr(0, built.nLast) + built.data.substr(built.nEnd);
}

// The readings a damaged dump is held to: the whole dump's records; those of the dump up to the
// record's end, which a cut inside the record is held to (it ends the data there); and those of
// the dump without the record, which a failed record the loop reads past is held to.
struct stFieldReadings {
  std::vector<std::string> whole, upToRecord, without;
  bool bUpToRecord = false, bWithout = false;  // the dump read whole
};

// The dump up to the record's end.
inline Bytes UpToRecord(const stBuilt& built) { return built.data.substr(0, built.nEnd); }

// How a damaged dump of a shard reads: "refused", "same" (the whole dump's records, or for a cut
// those of the dump up to the record's end), "read past" (a failed record in the middle: the
// records of the dump without it), a listed form's name, or "unlisted".
inline std::string FieldOutcome(const stFieldShard& shard, const stBuilt& built, bool bFollowed, size_t nAt,
                                eDamage damage, bool bWhole, const std::vector<std::string>& calls,
                                const stFieldReadings& readings) {
  if (!bWhole) return "refused";
  if (damage == eDamage::kCut ? readings.bUpToRecord && calls == readings.upToRecord : calls == readings.whole) {
    return "same";
  }
  if (bFollowed && bReadPastWhenFailed(shard.last) && readings.bWithout && calls == readings.without) {
    return "read past";
  }
  const Bytes record = built.data.substr(built.nLast, built.nEnd - built.nLast);
  const char* szListed =
      ListedFormAt(shard.iGeneration, shard.last, built, built.nLast, record, nAt - built.nLast, damage, !bFollowed);
  return szListed != nullptr ? szListed : "unlisted";
}

}  // namespace norvane::test::end_mutation
