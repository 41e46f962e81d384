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

// The record kinds a dump may end in, by generation (2: the default generation).
enum class eLast {
  kCoupon,
  kVoucher,
  kCreditVoucher,
  kGerencial,
  kX,
  kZ,
  kDayOpening,          // generation 4: holding a coupon
  kDayOpeningVoucher,   // generation 4 only
  kCancellation,
};

const char* LastName(eLast e) {
  switch (e) {
    case eLast::kCoupon: return "coupon";
    case eLast::kVoucher: return "voucher";
    case eLast::kCreditVoucher: return "credit voucher";
    case eLast::kGerencial: return "gerencial";
    case eLast::kX: return "X reading";
    case eLast::kZ: return "Z reduction";
    case eLast::kDayOpening: return "day opening";
    case eLast::kDayOpeningVoucher: return "day opening's voucher";
    case eLast::kCancellation: return "cancellation";
  }
  return "";
}

struct stBuilt {
  Bytes data;        // up to the last record's end
  size_t nLast = 0;  // where the last record begins
};

stMfdItem Product(int64_t llPrice) {
  stMfdItem item;
  item.sTax = "Ta";
  item.llUnitPrice = llPrice;
  item.sDescription = "PRODUTO";
  return item;
}

stBuilt Build(int iGeneration, eLast last) {
  const int d = kDay;
  stBuilt out;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header('4').EcfIdentification({d, 100}).UserIdentification({d, 110});
    b.SetMovementDay(d);
    b.ConfigurationEvent();
    // Paid on a linked means, which the credit voucher names.
    b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(2, 1000).EndCupom({d, 30050});
    if (last == eLast::kDayOpening || last == eLast::kDayOpeningVoucher) {
      b.ReductionZ({d, 70000}, {d, 70001});
      b.SetMovementDay(d + 1);
    }
    out.nLast = b.Size();
    switch (last) {
      case eLast::kCoupon:
        b.BeginCupom({d, 31000}).Item(Mfd4Sold("1002", 1000, 500, 'a')).Payment(1, 500).EndCupom({d, 31050});
        break;
      case eLast::kVoucher:
        b.BeginVoucher({d, 31000}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d, 31050});
        break;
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
      case eLast::kX:
        b.XReading({d, 60000}, {d, 60001});
        break;
      case eLast::kZ:
        b.ReductionZ({d, 70000}, {d, 70001});
        break;
      case eLast::kDayOpening:
        b.DayOpening({d + 1, 28800}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(1, 1000).EndCupom({d + 1, 28801});
        break;
      case eLast::kDayOpeningVoucher:
        b.VoucherDayOpening({d + 1, 28800}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d + 1, 28801});
        break;
      case eLast::kCancellation:
        b.CancelLastCoupon({d, 31000}, {d, 31050});
        break;
    }
    out.data = b.Data();
    return out;
  }
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (iGeneration == 3) {
    b.Gen3Header('4');
  } else {
    b.FileHeader('M', 2, 'D', 4032024, 4032024);
  }
  b.EcfIdentification({d, 100}).UserIdentification({d, 110});
  b.BeginCupom({d, 30000}).Item(Product(1000)).Payment(3, 1000).EndCupom({d, 30050});
  if (last == eLast::kDayOpening) b.ReducaoZ({d, 70000}, {d, 70001});
  out.nLast = b.Size();
  switch (last) {
    case eLast::kCoupon:
      b.BeginCupom({d, 31000}).Item(Product(500)).Payment(1, 500).EndCupom({d, 31050});
      break;
    case eLast::kVoucher:
      b.BeginNaoFiscal({d, 31000}).NfItem(1, 700).Payment(1, 700).EndNaoFiscal({d, 31050});
      break;
    case eLast::kCreditVoucher:
      b.CreditVoucher({d, 31000}, {d, 31050}, 1, 1, {"CARTAO 1234"});
      break;
    case eLast::kGerencial:
      b.Gerencial({d, 31000}, {d, 31050}, 1, {"LINHA"});
      break;
    case eLast::kX:
      b.LeituraX({d, 60000}, {d, 60001});
      break;
    case eLast::kZ:
      b.ReducaoZ({d, 70000}, {d, 70001});
      break;
    case eLast::kDayOpening:
      b.DayOpening({d + 1, 28800}, {d + 1, 28801});
      break;
    case eLast::kCancellation:
      b.CancelLastCupom({d, 31000}, {d, 31050});
      break;
    case eLast::kDayOpeningVoucher:
      break;
  }
  out.data = b.Data();
  return out;
}

std::vector<eLast> LastKinds(int iGeneration) {
  std::vector<eLast> kinds = {eLast::kCoupon, eLast::kVoucher, eLast::kCreditVoucher, eLast::kGerencial, eLast::kX,
                              eLast::kZ,      eLast::kDayOpening, eLast::kCancellation};
  if (iGeneration == 4) kinds.push_back(eLast::kDayOpeningVoucher);
  return kinds;
}

struct stTail {
  const char* szName;
  Bytes bytes;
};

// The tails a dump that names no range ends with: the marker, erased memory and zeros (which
// generation 4, without a zero end word, reads behind the marker only).
std::vector<stTail> Tails(int iGeneration) {
  const Bytes kZeros(64, '\0'), kErased(64, '\xFF');
  std::vector<stTail> tails = {
      {"KO and zeros", Bytes("KO") + kZeros},
      {"erased memory", kErased},
  };
  tails.push_back(iGeneration == 4 ? stTail{"KO and erased memory", Bytes("KO") + kErased} : stTail{"zeros", kZeros});
  return tails;
}

enum class eDamage { kCut, kLost1, kLost2, kPutErased, kPutZeros };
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
  const stTail* pTail;
  eDamage damage;
  size_t nFromEnd;
};

std::string CaseName(const stCase& c) {
  return "generation " + std::to_string(c.iGeneration) + ", last " + LastName(c.last) + ", " + c.pTail->szName +
         ", " + DamageName(c.damage) + " " + std::to_string(c.nFromEnd) + " bytes before its end";
}

// The listed forms (design notes, "Damaged forms that read whole"), each by its name there.
constexpr const char* kListedText = "a text that ends at its zero byte";
constexpr const char* kListedClosing = "the closing fields, fill behind";
constexpr const char* kListedGerencialBody = "a report body that looks ahead for its end";
constexpr const char* kListedCancellationBlock = "a generation 4 cancellation's 1955 block";

// The bytes of the last records the table damages: its closing fields, a reading's values and the
// sub-templates in front of them.
constexpr size_t kDamagedBytes = 24;

class MfdEndMutationTest : public ::testing::Test {
 protected:
  stRun Run(int iGeneration, const Bytes& dump) {
    // One file rewritten in place: each case is a parse, not a file made anew.
    EXPECT_EQ(::ftruncate(m_fd, 0), 0);
    EXPECT_EQ(::pwrite(m_fd, dump.data(), dump.size(), 0), static_cast<ssize_t>(dump.size()));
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

  void SetUp() override {
    MakeFolders(m_env.Host("\\dumps"));
    m_fd = ::open(m_env.Host("\\dumps\\mfd.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(m_fd, 0);
  }
  void TearDown() override {
    if (m_fd >= 0) ::close(m_fd);
  }

  // Every case of a generation: each whole dump reads whole, and each damaged one is refused,
  // reads the whole dump's records, or is a listed form. The whole-but-different cases that no
  // listed form names are returned.
  std::vector<std::string> Unlisted(int iGeneration, std::set<std::string>& listedSeen) {
    std::vector<std::string> unlisted;
    const std::vector<stTail> tails = Tails(iGeneration);
    for (eLast last : LastKinds(iGeneration)) {
      const stBuilt built = Build(iGeneration, last);
      const size_t nRecord = built.data.size() - built.nLast;
      for (const stTail& tail : tails) {
        const stRun whole = Run(iGeneration, built.data + tail.bytes);
        EXPECT_TRUE(whole.bWhole) << "generation " << iGeneration << ", last " << LastName(last) << ", " << tail.szName;
        if (!whole.bWhole) continue;
        for (eDamage e : {eDamage::kCut, eDamage::kLost1, eDamage::kLost2, eDamage::kPutErased, eDamage::kPutZeros}) {
          // The record's template word is left: a record that lost it is another record.
          for (size_t nFromEnd = 1; nFromEnd <= kDamagedBytes && nFromEnd + 2 <= nRecord; ++nFromEnd) {
            const stCase c{iGeneration, last, &tail, e, nFromEnd};
            const stRun r = Run(iGeneration, Damaged(built.data, built.data.size() - nFromEnd, e) + tail.bytes);
            if (!r.bWhole || r.calls == whole.calls) continue;
            const char* szListed = ListedForm(c);
            if (szListed != nullptr) {
              listedSeen.insert(szListed);
            } else {
              unlisted.push_back(CaseName(c));
            }
          }
        }
      }
    }
    return unlisted;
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
  const stBuilt built = Build(c.iGeneration, c.last);
  const Bytes record = built.data.substr(built.nLast);
  const size_t nAt = record.size() - c.nFromEnd;
  if (bInText(record, nAt)) return kListedText;
  if (c.nFromEnd <= ClosingBytes(record)) return kListedClosing;
  if (c.last == eLast::kGerencial) return kListedGerencialBody;
  if (c.iGeneration == 4 && c.last == eLast::kCancellation &&
      (c.damage == eDamage::kPutErased || c.damage == eDamage::kPutZeros)) {
    return kListedCancellationBlock;
  }
  return nullptr;
}

class MfdEndMutationGenerationTest : public MfdEndMutationTest, public ::testing::WithParamInterface<int> {};

// The listed forms each generation meets in the table: a form the table no longer meets, or one
// it meets in a generation not named here, is a stale entry of the list or of this table.
const std::map<int, std::set<std::string>> kListedByGeneration = {
    {2, {kListedText, kListedClosing}},
    {3, {kListedText, kListedClosing, kListedGerencialBody}},
    {4, {kListedText, kListedGerencialBody, kListedCancellationBlock}},
};

TEST_P(MfdEndMutationGenerationTest, EveryDamageOfTheLastRecordIsRefusedReadsTheSameOrIsListed) {
  std::set<std::string> listedSeen;
  const std::vector<std::string> unlisted = Unlisted(GetParam(), listedSeen);
  for (const std::string& s : unlisted) ADD_FAILURE() << "reads whole with other records: " << s;
  EXPECT_EQ(listedSeen, kListedByGeneration.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Generations, MfdEndMutationGenerationTest, ::testing::Values(2, 3, 4));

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
  for (const auto& [iGeneration, forms] : kListedByGeneration) table.insert(forms.begin(), forms.end());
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

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
