// The mutation table of a dump's end: a whole dump of each generation ending in each record kind
// (the documents a day opening holds among them) behind each tail form loses one or two bytes,
// is cut, or takes FF FF or two zeros at every byte of its last record. Each result is refused,
// or reads whole with the whole dump's records call for call, or is a form the design notes list
// as one that cannot be told from a printer's own bytes; the list and the table are checked
// against each other so neither can go stale. Each case is one in-memory run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/build_paths.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8766;  // 2024-01-01

// The records a dump may end in, by generation (2: the default generation): every template its
// reader takes between documents, and the documents a record holds (a day opening's coupon or
// voucher, a credit voucher's further copy). A template with no ending here fails the table.
enum class eLast {
  kCoupon,
  kVoucher,
  kZ,
  kFiscalMemoryReading,
  kX,
  kCreditVoucher,
  kCreditVoucherCopy,   // default generation: closing on its further copy
  kGerencial,
  kDayOpening,          // generation 4: holding a coupon
  kDayOpeningVoucher,   // generation 4 only
  kCancellation,
  kVoucherCancellation,
  kInterventionEntry,
  kInterventionExit,
  kEcfIdentification,
  kUserIdentification,
  kPowerFailure,
  kHardwareBlock,
  kRecovery,
  kConfigurationEvent,
  kBlocking,            // generation 4 only
  // The default generation's documents with their date in the start stamp.
  kDatedCoupon,
  kDatedVoucher,
  kDatedZ,
  kDatedFiscalMemoryReading,
  kDatedX,
  kDatedCreditVoucher,
  kDatedGerencial,
  kDatedCancellation,
  kDatedInterventionEntry,
};

const char* LastName(eLast e) {
  switch (e) {
    case eLast::kCoupon: return "coupon";
    case eLast::kVoucher: return "voucher";
    case eLast::kZ: return "Z reduction";
    case eLast::kFiscalMemoryReading: return "fiscal memory reading";
    case eLast::kX: return "X reading";
    case eLast::kCreditVoucher: return "credit voucher";
    case eLast::kCreditVoucherCopy: return "credit voucher's further copy";
    case eLast::kGerencial: return "gerencial";
    case eLast::kDayOpening: return "day opening";
    case eLast::kDayOpeningVoucher: return "day opening's voucher";
    case eLast::kCancellation: return "cancellation";
    case eLast::kVoucherCancellation: return "voucher cancellation";
    case eLast::kInterventionEntry: return "intervention entry";
    case eLast::kInterventionExit: return "intervention exit";
    case eLast::kEcfIdentification: return "ECF identification";
    case eLast::kUserIdentification: return "user identification";
    case eLast::kPowerFailure: return "power failure";
    case eLast::kHardwareBlock: return "hardware block";
    case eLast::kRecovery: return "memory recovery";
    case eLast::kConfigurationEvent: return "configuration event";
    case eLast::kBlocking: return "blocking notice";
    case eLast::kDatedCoupon: return "dated coupon";
    case eLast::kDatedVoucher: return "dated voucher";
    case eLast::kDatedZ: return "dated Z reduction";
    case eLast::kDatedFiscalMemoryReading: return "dated fiscal memory reading";
    case eLast::kDatedX: return "dated X reading";
    case eLast::kDatedCreditVoucher: return "dated credit voucher";
    case eLast::kDatedGerencial: return "dated gerencial";
    case eLast::kDatedCancellation: return "dated cancellation";
    case eLast::kDatedInterventionEntry: return "dated intervention entry";
  }
  return "";
}

std::vector<eLast> LastKinds(int iGeneration) {
  std::vector<eLast> kinds = {eLast::kCoupon,           eLast::kVoucher,           eLast::kZ,
                              eLast::kFiscalMemoryReading, eLast::kX,             eLast::kCreditVoucher,
                              eLast::kGerencial,        eLast::kDayOpening,        eLast::kCancellation,
                              eLast::kVoucherCancellation, eLast::kInterventionEntry, eLast::kInterventionExit,
                              eLast::kEcfIdentification, eLast::kUserIdentification};
  if (iGeneration == 2) {
    for (eLast e : {eLast::kCreditVoucherCopy, eLast::kDatedCoupon, eLast::kDatedVoucher, eLast::kDatedZ,
                    eLast::kDatedFiscalMemoryReading, eLast::kDatedX, eLast::kDatedCreditVoucher,
                    eLast::kDatedGerencial, eLast::kDatedCancellation, eLast::kDatedInterventionEntry}) {
      kinds.push_back(e);
    }
  } else {
    for (eLast e : {eLast::kPowerFailure, eLast::kHardwareBlock, eLast::kRecovery, eLast::kConfigurationEvent}) {
      kinds.push_back(e);
    }
  }
  if (iGeneration == 4) {
    kinds.push_back(eLast::kDayOpeningVoucher);
    kinds.push_back(eLast::kBlocking);
  }
  return kinds;
}

struct stBuilt {
  Bytes data;        // up to the last record's end
  size_t nLast = 0;  // where the last record begins
  int iFirstCoo = 0, iLastCoo = 0;  // the documents the dump holds, for a header naming its range
};

stMfdItem Product(int64_t llPrice) {
  stMfdItem item;
  item.sTax = "Ta";
  item.llUnitPrice = llPrice;
  item.sDescription = "PRODUTO";
  return item;
}

// Where a printer's header and the default generation's text header name a range's COOs.
constexpr size_t kPrinterFirstCooAt = 69, kPrinterLastCooAt = 76;
constexpr size_t kTextFirstCooAt = 9, kTextLastCooAt = 15;

// The whole dump ending in last; bRange: its header names the COOs it holds, as a range download's.
stBuilt Build(int iGeneration, eLast last, bool bRange = false) {
  const int d = kDay;
  stBuilt out;
  std::vector<int> coos;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header(bRange ? '2' : '4').EcfIdentification({d, 100}).UserIdentification({d, 110});
    b.SetMovementDay(d);
    b.ConfigurationEvent();
    const size_t nDocuments = b.Size();
    // Paid on a linked means, which the credit voucher names.
    b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(2, 1000).EndCupom({d, 30050});
    if (last == eLast::kDayOpening || last == eLast::kDayOpeningVoucher) {
      b.ReductionZ({d, 70000}, {d, 70001});
      b.SetMovementDay(d + 1);
    }
    if (last == eLast::kVoucherCancellation) {
      b.BeginVoucher({d, 30500}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d, 30550});
    }
    out.nLast = b.Size();
    switch (last) {
      case eLast::kCoupon:
        b.BeginCupom({d, 31000}).Item(Mfd4Sold("1002", 1000, 500, 'a')).Payment(1, 500).EndCupom({d, 31050});
        break;
      case eLast::kVoucher:
        b.BeginVoucher({d, 31000}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d, 31050});
        break;
      case eLast::kZ: b.ReductionZ({d, 70000}, {d, 70001}); break;
      case eLast::kFiscalMemoryReading: b.FiscalMemoryReading({d, 60000}, {d, 60001}); break;
      case eLast::kX: b.XReading({d, 60000}, {d, 60001}); break;
      case eLast::kCreditVoucher: {
        stMfd4Credit credit;
        credit.lines.push_back({1993, 1, "CARTAO 1234"});
        b.CreditVoucher({d, 31000}, {d, 31050}, credit);
        break;
      }
      case eLast::kGerencial: {
        stMfd4Gerencial report;
        report.lines.push_back({1993, 1, "LINHA", ""});
        b.Gerencial({d, 31000}, {d, 31050}, report);
        break;
      }
      case eLast::kDayOpening:
        b.DayOpening({d + 1, 28800}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(1, 1000).EndCupom({d + 1, 28801});
        break;
      case eLast::kDayOpeningVoucher:
        b.VoucherDayOpening({d + 1, 28800}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d + 1, 28801});
        break;
      case eLast::kCancellation: b.CancelLastCoupon({d, 31000}, {d, 31050}); break;
      case eLast::kVoucherCancellation: {
        stMfd4CancelledVoucher voucher;
        voucher.iCoo = b.Counters().iCoo;  // the voucher's
        voucher.iGnf = b.Counters().iGnf;
        voucher.llTotal = 700;
        voucher.slots.push_back({0, 700});
        voucher.payments.push_back({1, 700, true});
        b.CancelLastVoucher({d, 31000}, {d, 31050}, voucher);
        break;
      }
      case eLast::kInterventionEntry: b.InterventionEntry({d, 60000}, {d, 60001}); break;
      case eLast::kInterventionExit: b.InterventionExit({d, 60000}, {d, 60001}); break;
      case eLast::kEcfIdentification: b.EcfIdentification({d, 60000}); break;
      case eLast::kUserIdentification: b.UserIdentification({d, 60000}); break;
      case eLast::kPowerFailure: b.PowerFailure({d, 60000}); break;
      case eLast::kHardwareBlock: b.HardwareBlock(1, 2, "ABCD", 3); break;
      case eLast::kRecovery: b.Recovery(1); break;
      case eLast::kConfigurationEvent: b.ConfigurationEvent(); break;
      case eLast::kBlocking: b.BlockingNotice(1); break;
      default: break;
    }
    for (const stMfd4LedgerRecord& rec : b.Ledger().records) {
      if (rec.llOffset >= nDocuments && rec.iTemplate >= 1 && rec.iTemplate <= 13) {
        coos.push_back(rec.iCoo);
      }
    }
    out.data = b.Data();
  } else {
    CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    if (iGeneration == 3) {
      b.Gen3Header(bRange ? '2' : '4');
    } else if (bRange) {
      b.FileHeader('M', 0, 'C');
    } else {
      b.FileHeader('M', 2, 'D', 4032024, 4032024);
    }
    b.EcfIdentification({d, 100}).UserIdentification({d, 110});
    const size_t nDocuments = b.Ledger().documents.size();
    b.BeginCupom({d, 30000}).Item(Product(1000)).Payment(3, 1000).EndCupom({d, 30050});
    if (last == eLast::kDayOpening) b.ReducaoZ({d, 70000}, {d, 70001});
    if (last == eLast::kVoucherCancellation) {
      b.BeginNaoFiscal({d, 30500}).NfItem(1, 700).Payment(1, 700).EndNaoFiscal({d, 30550});
    }
    out.nLast = b.Size();
    const bool bDated = last >= eLast::kDatedCoupon;
    const stMfdStamp start{d, bDated ? 31000 : 31000, bDated}, end{d, 31050};
    switch (last) {
      case eLast::kCoupon:
      case eLast::kDatedCoupon:
        b.BeginCupom(start).Item(Product(500)).Payment(1, 500).EndCupom(end);
        break;
      case eLast::kVoucher:
      case eLast::kDatedVoucher:
        b.BeginNaoFiscal(start).NfItem(1, 700).Payment(1, 700).EndNaoFiscal(end);
        break;
      case eLast::kZ:
      case eLast::kDatedZ:
        b.ReducaoZ({d, 70000, bDated}, {d, 70001});
        break;
      case eLast::kFiscalMemoryReading:
      case eLast::kDatedFiscalMemoryReading:
        b.LeituraMemoriaFiscal({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kX:
      case eLast::kDatedX:
        b.LeituraX({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kCreditVoucher:
      case eLast::kDatedCreditVoucher:
        b.CreditVoucher(start, end, 1, 1, {"CARTAO 1234"});
        break;
      case eLast::kCreditVoucherCopy: b.CreditVoucher(start, end, 1, 1, {"CARTAO 1234"}, 1); break;
      case eLast::kGerencial:
      case eLast::kDatedGerencial:
        b.Gerencial(start, end, 1, {"LINHA"});
        break;
      case eLast::kDayOpening: b.DayOpening({d + 1, 28800}, {d + 1, 28801}); break;
      case eLast::kCancellation:
      case eLast::kDatedCancellation:
        b.CancelLastCupom(start, end);
        break;
      case eLast::kVoucherCancellation: b.CancelLastNaoFiscal(start, end); break;
      case eLast::kInterventionEntry:
      case eLast::kDatedInterventionEntry:
        b.InterventionEntry({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kInterventionExit: b.InterventionExit({d, 60000}, {d, 60001}); break;
      case eLast::kEcfIdentification: b.EcfIdentification({d, 60000}); break;
      case eLast::kUserIdentification: b.UserIdentification({d, 60000}); break;
      case eLast::kPowerFailure: b.PowerFailure(d, 60000); break;
      case eLast::kHardwareBlock: b.HardwareBlock(1, 2, "ABCD", 3); break;
      case eLast::kRecovery: b.Recovery(1); break;
      case eLast::kConfigurationEvent: b.ConfigurationEvent(); break;
      default: break;
    }
    for (size_t i = nDocuments; i < b.Ledger().documents.size(); ++i) coos.push_back(b.Ledger().documents[i].counters.iCoo);
    out.data = b.Data();
  }
  if (bRange && !coos.empty()) {
    out.iFirstCoo = coos.front();
    out.iLastCoo = coos.back();
    const bool bText = iGeneration == 2;
    const int iDigits = bText ? 6 : 7;
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, out.iFirstCoo);
    out.data.replace(bText ? kTextFirstCooAt : kPrinterFirstCooAt, iDigits, szCoo);
    std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, out.iLastCoo);
    out.data.replace(bText ? kTextLastCooAt : kPrinterLastCooAt, iDigits, szCoo);
  }
  return out;
}

struct stTail {
  const char* szName;
  Bytes bytes;
  bool bRange = false;  // behind a dump whose header names its range
};

// The tails a dump ends with: the marker, erased memory and zeros (which generation 4, without a
// zero end word, reads behind the marker only) where the dump names no range, and the range
// download's end pattern where it does.
std::vector<stTail> Tails(int iGeneration) {
  const Bytes kZeros(64, '\0'), kErased(64, '\xFF');
  std::vector<stTail> tails = {
      {"KO and zeros", Bytes("KO") + kZeros},
      {"erased memory", kErased},
  };
  tails.push_back(iGeneration == 4 ? stTail{"KO and erased memory", Bytes("KO") + kErased} : stTail{"zeros", kZeros});
  tails.push_back({"the range's end pattern", Bytes("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + kZeros, true});
  return tails;
}

enum class eDamage { kCut, kLost1, kLost2, kPutErased, kPutZeros };
constexpr eDamage kDamages[] = {eDamage::kCut, eDamage::kLost1, eDamage::kLost2, eDamage::kPutErased,
                                eDamage::kPutZeros};
const char* DamageName(eDamage e) {
  switch (e) {
    case eDamage::kCut: return "cut";
    case eDamage::kLost1: return "one byte lost";
    case eDamage::kLost2: return "two bytes lost";
    case eDamage::kPutErased: return "FF FF put";
    case eDamage::kPutZeros: return "two zeros put";
  }
  return "";
}

Bytes Damaged(const Bytes& data, size_t nAt, eDamage e) {
  Bytes out = data;
  switch (e) {
    case eDamage::kCut: out.resize(nAt); break;
    case eDamage::kLost1: out.erase(nAt, 1); break;
    case eDamage::kLost2: out.erase(nAt, 2); break;
    case eDamage::kPutErased: out.insert(nAt, Bytes("\xFF\xFF")); break;
    case eDamage::kPutZeros: out.insert(nAt, Bytes(2, '\0')); break;
  }
  return out;
}

struct stRun {
  bool bWhole = false;
  std::vector<std::string> calls;
};

// One case of the table: which dump, which tail, which damage, and where (bytes before the
// last record's end; a cut keeps the bytes before that place).
struct stCase {
  int iGeneration;
  eLast last;
  size_t nTail;  // in Tails(iGeneration)
  eDamage damage;
  size_t nFromEnd;
};

std::string CaseName(const stCase& c) {
  return "generation " + std::to_string(c.iGeneration) + ", last " + LastName(c.last) + ", " +
         Tails(c.iGeneration)[c.nTail].szName + ", " + DamageName(c.damage) + " " + std::to_string(c.nFromEnd) +
         " bytes before its end";
}

// The listed forms (design notes, "Damaged forms that read whole"), each by its name there.
constexpr const char* kListedText = "a text that ends at its zero byte";
constexpr const char* kListedClosing = "the closing fields, fill behind";
constexpr const char* kListedGerencialBody = "a report body that looks ahead for its end";
constexpr const char* kListedCancellationBlock = "a generation 4 cancellation's 1955 block";
constexpr const char* kListedGen3IdentificationCut = "a generation 3 identification cut short, fill behind";

stRun RunDump(int iGeneration, int fd, const Bytes& dump) {
  // One file rewritten in place: each case is a parse, not a file made anew.
  EXPECT_EQ(::ftruncate(fd, 0), 0);
  EXPECT_EQ(::pwrite(fd, dump.data(), dump.size(), 0), static_cast<ssize_t>(dump.size()));
  CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord,
                             (iGeneration == 2 ? MfdDefaultGeneration() : MfdGeneration3()).data.iItemTable);
  stMfdRunStatus status;
  if (iGeneration == 2) {
    CMfdReader::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
  } else if (iGeneration == 3) {
    CMfdReader3::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
  } else {
    CMfdReader4::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
  }
  return {status.eResult == eMfdRunResult::kCompleted, fanOut.Calls()};
}

Bytes CaseDump(const stCase& c) {
  const stTail tail = Tails(c.iGeneration)[c.nTail];
  const stBuilt built = Build(c.iGeneration, c.last, tail.bRange);
  return Damaged(built.data, built.data.size() - c.nFromEnd, c.damage) + tail.bytes;
}

class MfdEndMutationTest : public ::testing::Test {
 protected:
  stRun Run(int iGeneration, const Bytes& dump) { return RunDump(iGeneration, m_fd, dump); }

  void SetUp() override {
    MakeFolders(m_env.Host("\\dumps"));
    m_fd = ::open(m_env.Host("\\dumps\\mfd.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(m_fd, 0);
  }
  void TearDown() override {
    if (m_fd >= 0) ::close(m_fd);
  }

  static const char* ListedForm(const stCase& c);

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  int m_fd = -1;
};

// Where a damage falls in the last record, from the record's own bytes: in a text that ends at
// its zero byte (the byte in front of it and the terminator included), or in the closing fields
// (from the end template, 1149 to 1157, on), or in a Relatório Gerencial's body, which looks up
// to 14 bytes on for its end.
bool bInText(const Bytes& record, size_t nAt) {
  size_t nRun = 0;
  int iLetters = 0;
  for (size_t i = 0; i < record.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(record[i]);
    if (b != 0) {
      ++nRun;
      if (std::isalnum(b) || b == ' ') ++iLetters;
      continue;
    }
    const size_t nStart = i - nRun;
    if (iLetters >= 2 && nAt + 1 >= nStart && nAt <= i + 1) return true;
    nRun = 0;
    iLetters = 0;
  }
  return false;
}

size_t ClosingBytes(const Bytes& record) {
  for (size_t i = record.size() - 1; i-- > 2;) {
    const int iWord = static_cast<uint8_t>(record[i]) | static_cast<uint8_t>(record[i + 1]) << 8;
    if (iWord >= 1149 && iWord <= 1157) return record.size() - i;
  }
  return 0;
}

const char* MfdEndMutationTest::ListedForm(const stCase& c) {
  const stBuilt built = Build(c.iGeneration, c.last, Tails(c.iGeneration)[c.nTail].bRange);
  const Bytes record = built.data.substr(built.nLast);
  const size_t nAt = record.size() - c.nFromEnd;
  if (bInText(record, nAt)) return kListedText;
  if (c.nFromEnd <= ClosingBytes(record)) return kListedClosing;
  if (c.last == eLast::kGerencial) return kListedGerencialBody;
  if (c.iGeneration == 4 && c.last == eLast::kCancellation &&
      (c.damage == eDamage::kPutErased || c.damage == eDamage::kPutZeros)) {
    return kListedCancellationBlock;
  }
  // Neither identification of generation 3 ends on a template: the fill completes its fields.
  if (c.iGeneration == 3 && (c.last == eLast::kEcfIdentification || c.last == eLast::kUserIdentification) &&
      (c.damage == eDamage::kCut || c.damage == eDamage::kLost1 || c.damage == eDamage::kLost2)) {
    return kListedGen3IdentificationCut;
  }
  return nullptr;
}

// One generation and one last record: every tail, damage and place.
struct stShard {
  int iGeneration;
  eLast last;
};

std::vector<stShard> Shards() {
  std::vector<stShard> shards;
  for (int iGeneration : {2, 3, 4}) {
    for (eLast last : LastKinds(iGeneration)) shards.push_back({iGeneration, last});
  }
  return shards;
}

std::string ShardName(const ::testing::TestParamInfo<stShard>& info) {
  std::string s = "Generation" + std::to_string(info.param.iGeneration) + "_";
  for (const char* p = LastName(info.param.last); *p != 0; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) s += *p;
  }
  return s;
}

class MfdEndMutationShardTest : public MfdEndMutationTest, public ::testing::WithParamInterface<stShard> {};

// Each whole dump reads whole behind each tail, and each damaged one is refused, reads the whole
// dump's records call for call, or is a listed form. The record's template word is left: a
// record that lost it is another record.
TEST_P(MfdEndMutationShardTest, EveryDamageOfTheLastRecordIsRefusedReadsTheSameOrIsListed) {
  const stShard shard = GetParam();
  const std::vector<stTail> tails = Tails(shard.iGeneration);
  for (size_t nTail = 0; nTail < tails.size(); ++nTail) {
    const stTail& tail = tails[nTail];
    const stBuilt built = Build(shard.iGeneration, shard.last, tail.bRange);
    const size_t nRecord = built.data.size() - built.nLast;
    const stRun whole = Run(shard.iGeneration, built.data + tail.bytes);
    EXPECT_TRUE(whole.bWhole) << LastName(shard.last) << ", " << tail.szName;
    if (!whole.bWhole) continue;
    for (eDamage e : kDamages) {
      for (size_t nFromEnd = 1; nFromEnd + 2 <= nRecord; ++nFromEnd) {
        const stRun r = Run(shard.iGeneration, Damaged(built.data, built.data.size() - nFromEnd, e) + tail.bytes);
        if (!r.bWhole || r.calls == whole.calls) continue;
        const stCase c{shard.iGeneration, shard.last, nTail, e, nFromEnd};
        if (ListedForm(c) == nullptr) ADD_FAILURE() << "reads whole with other records: " << CaseName(c);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LastRecords, MfdEndMutationShardTest, ::testing::ValuesIn(Shards()), ShardName);

// Every template a generation's reader takes between documents is the last record of a dump of
// the table, found in the bytes the table builds (the last record's template word).
TEST(MfdEndMutationCoverageTest, EveryTemplateTheReadersTakeEndsADumpOfTheTable) {
  for (int iGeneration : {2, 3, 4}) {
    std::set<int> built;
    for (eLast last : LastKinds(iGeneration)) {
      const stBuilt b = Build(iGeneration, last);
      built.insert(static_cast<uint8_t>(b.data[b.nLast]) | static_cast<uint8_t>(b.data[b.nLast + 1]) << 8);
    }
    std::set<int> taken;
    if (iGeneration == 4) {
      for (const stMfd4DispatchRow& row : Mfd4DispatchRows()) {
        if (row.eAction == eMfd4Action::kRecord || row.eAction == eMfd4Action::kEvent ||
            row.eAction == eMfd4Action::kConfigEvent || row.eAction == eMfd4Action::kBlocking) {
          taken.insert(row.iTemplate);
        }
      }
    } else {
      const stMfdGeneration& g = iGeneration == 2 ? MfdDefaultGeneration() : MfdGeneration3();
      for (int i = 0; i < g.iRows; ++i) {
        const stMfdDispatchRow& row = g.pRows[i];
        if (row.eAction == eMfdAction::kDocument || row.eAction == eMfdAction::kEvent ||
            row.eAction == eMfdAction::kConfigEvent) {
          taken.insert(row.iTemplate);
        }
      }
    }
    EXPECT_EQ(built, taken) << "generation " << iGeneration;
  }
}

// One case of each listed form, which still reads whole with other records and which the table
// gives that form: a form whose case no longer reads so is a stale entry of the list.
struct stWitness {
  const char* szForm;
  stCase c;
};
const stWitness kWitnesses[] = {
    {kListedText, {2, eLast::kCoupon, 0, eDamage::kLost1, 40}},
    {kListedClosing, {2, eLast::kCoupon, 0, eDamage::kLost2, 3}},
    {kListedGerencialBody, {3, eLast::kGerencial, 0, eDamage::kLost2, 20}},
    {kListedCancellationBlock, {4, eLast::kCancellation, 0, eDamage::kPutErased, 10}},
    {kListedGen3IdentificationCut, {3, eLast::kEcfIdentification, 0, eDamage::kCut, 72}},
    {kListedGen3IdentificationCut, {3, eLast::kUserIdentification, 1, eDamage::kCut, 1}},
};

TEST_F(MfdEndMutationTest, EachListedFormStillReadsWholeWithOtherRecords) {
  for (const stWitness& w : kWitnesses) {
    SCOPED_TRACE(CaseName(w.c));
    const stTail tail = Tails(w.c.iGeneration)[w.c.nTail];
    const stBuilt built = Build(w.c.iGeneration, w.c.last, tail.bRange);
    const stRun whole = Run(w.c.iGeneration, built.data + tail.bytes);
    const stRun r = Run(w.c.iGeneration, CaseDump(w.c));
    EXPECT_TRUE(r.bWhole);
    EXPECT_NE(r.calls, whole.calls);
    EXPECT_STREQ(ListedForm(w.c), w.szForm);
  }
}

// The design notes' list of damaged forms that read whole names exactly the table's forms.
TEST(MfdEndMutationListTest, TheDesignNotesListExactlyTheTablesForms) {
  std::ifstream in(SourcePath("docs/design.md"), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  const std::string sNotes = text.str();
  const std::string kHeading = "### Damaged forms that read whole";
  const size_t nStart = sNotes.find(kHeading);
  ASSERT_NE(nStart, std::string::npos);
  const size_t nEnd = sNotes.find("\n#", nStart + kHeading.size());
  const std::string sSection = sNotes.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
  // Each entry of the list begins "- **<form>**".
  std::set<std::string> listed;
  for (size_t nAt = sSection.find("\n- **"); nAt != std::string::npos; nAt = sSection.find("\n- **", nAt + 1)) {
    const size_t nName = nAt + 5;
    listed.insert(sSection.substr(nName, sSection.find("**", nName) - nName));
  }
  std::set<std::string> table;
  for (const stWitness& w : kWitnesses) table.insert(w.szForm);
  EXPECT_EQ(listed, table);
}

// A generation 4 day opening's coupon, left open and cut inside its last payment or item with
// erased memory behind (a seeded dump of two days, cut where its second day's opening holds
// them), is refused: the amount it would take is the fill's.
TEST_F(MfdEndMutationTest, ADayOpeningsCouponCutWithErasedMemoryBehindIsRefused) {
  CMfd4DumpBuilder b;
  Mfd4RandomDump(b, 1, 2);
  const Bytes dump = b.Data();
  for (const size_t nCut : {size_t{8118}, size_t{1932}}) {
    SCOPED_TRACE(nCut);
    ASSERT_LT(nCut, dump.size());
    // The cut lies in a day opening (template 8) that holds a coupon.
    size_t nOpening = 0;
    for (const stMfd4LedgerRecord& rec : b.Ledger().records) {
      if (static_cast<size_t>(rec.llOffset) < nCut) nOpening = rec.iTemplate == 8 ? static_cast<size_t>(rec.llOffset) : 0;
    }
    ASSERT_NE(nOpening, 0u);
    EXPECT_FALSE(Run(4, dump.substr(0, nCut) + Bytes(64, '\xFF')).bWhole);
  }
}

TEST_F(MfdEndMutationTest, DbgCase) {
  const char* p = getenv("DBG");
  if (!p) GTEST_SKIP();
  int g, last, tail, dmg, from;
  sscanf(p, "%d,%d,%d,%d,%d", &g, &last, &tail, &dmg, &from);
  const stCase c{g, static_cast<eLast>(last), static_cast<size_t>(tail), static_cast<eDamage>(dmg), static_cast<size_t>(from)};
  const stTail t = Tails(g)[c.nTail];
  const stBuilt built = Build(g, c.last, t.bRange);
  const Bytes rec = built.data.substr(built.nLast);
  fprintf(stderr, "%s\nrecord %zu bytes, damage at %zu\n", CaseName(c).c_str(), rec.size(), rec.size() - from);
  for (size_t i = 0; i < rec.size(); ++i) fprintf(stderr, "%s%02X%s", i == rec.size() - from ? "[" : "", (uint8_t)rec[i], (i % 32 == 31) ? "\n" : " ");
  fprintf(stderr, "\n");
  const stRun whole = Run(g, built.data + t.bytes);
  const stRun r = Run(g, CaseDump(c));
  fprintf(stderr, "whole %d\n", r.bWhole);
  for (size_t i = 0; i < std::max(whole.calls.size(), r.calls.size()); ++i) {
    const std::string a = i < whole.calls.size() ? whole.calls[i] : "", b = i < r.calls.size() ? r.calls[i] : "";
    if (a != b) fprintf(stderr, "- %s\n+ %s\n", a.c_str(), b.c_str());
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
