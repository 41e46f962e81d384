// The payment table file against the simulator in QRT/ECF mode: the file's bytes after each
// operation, compared with images written out here, the queries each operation asks, and
// damaged files and failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "qrt/payment_table.h"
#include "qrt_app_fixture.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The fixture names the table's folder with this text, and the 99/01 identification repeats it.
// FilePath() is built from it, not from m_sSerial, so a test that changes the answered serial
// number still looks in this folder.
constexpr char kSerial[] = "KV01000001";

// A 545-byte image written out field by field.
struct stImage {
  // Entries of 17 bytes fill offsets 0 to 526 (31 * 17 = 527), then come the last sequence number
  // at 527, the count at 531 and the document number in the ten bytes from 535. Bytes no setter
  // touches stay zero, so comparing whole images also catches stray writes.
  std::string s = std::string(545, '\0');
  void Int(size_t nOffset, int32_t iValue) {
    // Low byte first, whatever the host's byte order: 1000 (0x3E8) becomes E8 03 00 00. The
    // unsigned cast makes a negative value plain bits, so -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) s[nOffset + i] = static_cast<char>((uint32_t(iValue) >> (8 * i)) & 0xFF);
  }
  // Entry i starts at 17 * i and its taken byte closes it: entry 1 covers offsets 17 to 33. The
  // setters change the image in place and return it, so they chain on a temporary and also add up
  // on a named image.
  stImage& Entry(int i, int32_t iSequence, int32_t iPosition, int32_t iForm, int32_t iAmount,
                 uint8_t bTaken) {
    Int(17 * i, iSequence);
    Int(17 * i + 4, iPosition);
    Int(17 * i + 8, iForm);
    Int(17 * i + 12, iAmount);
    s[17 * i + 16] = static_cast<char>(bTaken);
    return *this;
  }
  stImage& Last(int32_t iSequence) { Int(527, iSequence); return *this; }
  stImage& Count(int32_t iCount) { Int(531, iCount); return *this; }
  // The digits go in without padding, replacing as many bytes as they have, so the image keeps its
  // 545 bytes. Nine digits end at offset 543 and leave one zero byte. On an image used twice, a
  // shorter number would leave the tail of the longer one.
  stImage& Document(const std::string& sNumber) {
    s.replace(535, sNumber.size(), sNumber);
    return *this;
  }
};

// The test environment with one fault in its file layer: writes stop half-way, or renames
// fail. Everything else goes to the environment underneath.
class CFailingFileEnv : public CForwardingEnv {
 public:
  enum class eFault { kNone, kWriteHalfWay, kRename };
  explicit CFailingFileEnv(CEnv& base) : CForwardingEnv(base) {}
  // Read at each open and rename, so a test can switch the fault between operations. A file that
  // is already open keeps the behaviour it was opened with.
  eFault m_eFault = eFault::kNone;

  class CHalfFile : public CRawFile {
   public:
    explicit CHalfFile(std::unique_ptr<CRawFile> p) : m_p(std::move(p)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_p->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override {
      // Half of the bytes do reach the file before the failure is reported. A table rewritten in
      // place would therefore be damaged, which the comparison with the previous bytes would show.
      m_p->Write(pData, nSize / 2);
      return -1;
    }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
      return m_p->ReadAt(pData, nSize, qwOffset);
    }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      m_p->WriteAt(pData, nSize / 2, qwOffset);
      return -1;
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_p->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_p->Size(); }
    bool Sync() override { return m_p->Sync(); }
    bool Truncate(uint64_t qwLength) override { return m_p->Truncate(qwLength); }
    bool Close() override { return m_p->Close(); }

   private:
    std::unique_ptr<CRawFile> m_p;
  };

  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                     unsigned uMode = 0644) override {
    auto p = Inner().OpenFile(sPath, iFlags, uMode);
    // Files opened for reading alone stay whole, so an operation can still load the table before
    // its write fails. An open that failed underneath is passed on as null.
    if (p && m_eFault == eFault::kWriteHalfWay && (iFlags & kOpenWrite) != 0) {
      return std::make_unique<CHalfFile>(std::move(p));
    }
    return p;
  }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    // With the fault set the inner rename is not called, so source and target both stay as they
    // were and removing the temporary file is left to the code under test.
    return m_eFault != eFault::kRename && Inner().RenameFile(sFrom, sTo);
  }
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override {
    return m_eFault != eFault::kRename && Inner().RenameFileNoReplace(sFrom, sTo);
  }
};

class PaymentTableTest : public CQrtAppTest {
 protected:
  void SetUp() override {
    // The base opens the printer and clears the trace before this handler goes in, so the queries
    // a test sees start with its own.
    CQrtAppTest::SetUp();
    // The printer answers its serial number, its identification and the payment forms.
    m_sim.SetQrtHandler([this](const stSimRequest& request) -> std::optional<stSimQrtReply> {
      const std::vector<std::string>& f = request.qrtFields;
      if (f.size() != 2) return std::nullopt;
      // The lambda reads m_sSerial when the query arrives, so a test may change it after SetUp.
      // The 99/01 answer keeps kSerial.
      if (f[0] == "15" && f[1] == "04") return Answer({m_sSerial});
      if (f[0] == "99" && f[1] == "01") return Answer({kSerial, "KORVA", "QRT"});
      if (f[0] == "14") {
        // Forms are looked up by the index as text at query time, so entries added later in a test
        // count, and an index without an entry is refused.
        auto it = m_forms.find(f[1]);
        if (it == m_forms.end()) return Refusal();
        return it->second;
      }
      return std::nullopt;
    });
    // The third piece decides whether payments of the form are entered in the table: forms 1 and 3
    // are, form 2 merely uses up a sequence number.
    m_forms["1"] = Answer({"1", "Dinheiro", "1"});
    m_forms["2"] = Answer({"2", "Cheque", "0"});
    m_forms["3"] = Answer({"3", "Cartao", "1"});
  }
  std::string FilePath() {
    return m_env.Host(App().stSettings_.szPath + std::string(kSerial) + "\\ptable.bin");
  }
  std::string File() { return ReadFileBytes(FilePath()); }
  // The folder is created first because no operation may have made it yet. The bytes go in behind
  // the application's back, so the next operation has to take them from the file.
  void PutFile(const std::string& sBytes) {
    std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
    WriteFileBytes(FilePath(), sBytes);
  }
  bool HasLine(const std::vector<std::string>& lines, const std::string& sLine) {
    return std::find(lines.begin(), lines.end(), sLine) != lines.end();
  }

  std::string m_sSerial = kSerial;
  std::map<std::string, stSimQrtReply> m_forms;
};

TEST_F(PaymentTableTest, InitWritesTheDocumentNumberAlone) {
  ASSERT_EQ(App().iPtableInit(123), 0);
  EXPECT_EQ(File(), stImage().Document("123").s);
  // The serial number names the folder; the identification is asked before the write.
  EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"15", "04"}, {"99", "01"}}));
  // The serial number is not asked a second time: the trace holds just 99/01. The new image is
  // compared whole, so nothing of the earlier number may remain.
  ASSERT_EQ(App().iPtableInit(999999999), 0);
  EXPECT_EQ(File(), stImage().Document("999999999").s);
  EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"99", "01"}}));
}

TEST_F(PaymentTableTest, EnteredPaymentsAndTheirLookUps) {
  ASSERT_EQ(App().iPtableInit(7), 0);
  // Queries() also clears the trace. The result is dropped here so that the comparison after the
  // first add does not include what the init asked.
  Queries();
  EXPECT_EQ(App().iPtableAddPayment(1, 1000), 0);
  EXPECT_EQ(Queries(),
            (std::vector<std::vector<std::string>>{{"99", "01"}, {"14", "1"}, {"99", "01"}}));
  EXPECT_EQ(App().iPtableAddPayment(2, 2000), 0);
  EXPECT_EQ(App().iPtableAddPayment(3, 3000), 0);
  // Form 2 takes sequence number 2 without an entry, so the third add stands at position 2 with
  // sequence number 3. Positions count from 1, entries in the file from 0.
  EXPECT_EQ(File(), stImage()
                        .Entry(0, 1, 1, 1, 1000, 0)
                        .Entry(1, 3, 2, 3, 3000, 0)
                        .Last(3)
                        .Count(2)
                        .Document("7")
                        .s);
  int32_t iOut = -1;
  EXPECT_EQ(App().iPtableSequenceToPosition(3, &iOut), 0);
  EXPECT_EQ(iOut, 2);
  iOut = -1;
  EXPECT_EQ(App().iPtablePositionToSequence(2, &iOut), 0);
  EXPECT_EQ(iOut, 3);
  iOut = -1;
  // Sequence number 2 was used up but has no entry, and position 3 lies past the count of 2. Both
  // calls answer 1 and leave the output alone, so one check of -1 after them covers both.
  EXPECT_EQ(App().iPtableSequenceToPosition(2, &iOut), 1);
  EXPECT_EQ(App().iPtablePositionToSequence(3, &iOut), 1);
  EXPECT_EQ(iOut, -1);
}

TEST_F(PaymentTableTest, PaymentTakenOnce) {
  ASSERT_EQ(App().iPtableInit(7), 0);
  ASSERT_EQ(App().iPtableAddPayment(2, 500), 0);  // not entered: sequence 1
  ASSERT_EQ(App().iPtableAddPayment(3, 3000), 0);
  ASSERT_EQ(App().iPtableAddPayment(3, 3000), 0);
  int32_t iOut = -1;
  // The first free entry of the pair: sequence number with selector 1, else the position.
  EXPECT_EQ(App().iPtableTakePayment(3, 3000, &iOut, 1), 0);
  // The first 2 is the sequence number of entry 0, whose position is 1. The next take passes over
  // that entry and gives position 2 of entry 1, whose sequence number is 3. Swapped selectors
  // would give 1 and 3.
  EXPECT_EQ(iOut, 2);
  EXPECT_EQ(App().iPtableTakePayment(3, 3000, &iOut, 0), 0);
  EXPECT_EQ(iOut, 2);
  iOut = -1;
  // Three ways to find nothing: both matching entries are taken, the amount differs by one, or the
  // form differs.
  EXPECT_EQ(App().iPtableTakePayment(3, 3000, &iOut, 0), 1);
  EXPECT_EQ(App().iPtableTakePayment(3, 3001, &iOut, 0), 1);
  EXPECT_EQ(App().iPtableTakePayment(1, 3000, &iOut, 0), 1);
  EXPECT_EQ(iOut, -1);
  // A take sets the entry's last byte to 1 and leaves the entry where it is. The count and the
  // last sequence number do not move, so positions given out earlier stay valid.
  EXPECT_EQ(File(), stImage()
                        .Entry(0, 2, 1, 3, 3000, 1)
                        .Entry(1, 3, 2, 3, 3000, 1)
                        .Last(3)
                        .Count(2)
                        .Document("7")
                        .s);
}

TEST_F(PaymentTableTest, FormsNotEntered) {
  ASSERT_EQ(App().iPtableInit(7), 0);
  m_forms["7"] = Answer({"07", "Ticket", "1"});  // the code not as asked
  m_forms["8"] = Answer({"8", "Vale"});          // no third piece
  m_forms["9"] = Answer({"9", "Vale", "1x"});
  for (int32_t iForm : {7, 8, 9, 10, 100, -1}) {  // 10: the query refused
    SCOPED_TRACE(iForm);
    // The check answers 0 for a form that is entered and 1 for one that is not. The add still
    // answers 0, since a payment that is not entered is no failure.
    EXPECT_EQ(App().iPtableAcceptsPayment(iForm), 1);
    EXPECT_EQ(App().iPtableAddPayment(iForm, 100), 0);
  }
  EXPECT_EQ(App().iPtableAcceptsPayment(1), 0);
  // Every payment consumed a sequence number; none was entered.
  EXPECT_EQ(File(), stImage().Last(6).Document("7").s);
}

TEST_F(PaymentTableTest, NoFileIsNotCreated) {
  LogOn();
  // Drains the log so that the lines read below come from the add alone.
  NewLogLines();
  EXPECT_EQ(App().iPtableAddPayment(1, 100), 1);
  std::vector<std::string> lines = NewLogLines();
  std::string sPath = App().szPrinterFolder + std::string("ptable.bin");
  auto it = std::find(lines.begin(), lines.end(), "ERRO AO ABRIR O ARQUIVO");
  ASSERT_NE(it, lines.end());
  // The path is expected on the line right after the message. Both assertions come before the
  // dereference, which would otherwise read past the end of the lines.
  ASSERT_NE(it + 1, lines.end());
  EXPECT_EQ(*(it + 1), sPath);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  int32_t iOut = -1;
  EXPECT_EQ(App().iPtableSequenceToPosition(1, &iOut), 1);
  EXPECT_EQ(App().iPtableTakePayment(1, 100, &iOut, 0), 1);
  EXPECT_EQ(iOut, -1);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(PaymentTableTest, DamagedFiles) {
  LogOn();
  ASSERT_EQ(App().iPtableInit(7), 0);
  // A count of 200 reads as an empty table; the next add starts at entry 0.
  PutFile(stImage().Entry(0, 1, 1, 1, 100, 0).Last(4).Count(200).Document("7").s);
  NewLogLines();
  int32_t iOut = -1;
  EXPECT_EQ(App().iPtableSequenceToPosition(1, &iOut), 1);
  EXPECT_TRUE(HasLine(NewLogLines(), "Tabela de pagamentos com contagem invalida: lida como vazia"));
  // The count is discarded but the last sequence number is kept: 4 in the file makes this payment
  // number 5, written over entry 0 with the count back at 1.
  EXPECT_EQ(App().iPtableAddPayment(1, 500), 0);
  EXPECT_EQ(File(), stImage().Entry(0, 5, 1, 1, 500, 0).Last(5).Count(1).Document("7").s);
  // A negative count likewise.
  PutFile(stImage().Count(-1).s);
  EXPECT_EQ(App().iPtablePositionToSequence(0, &iOut), 1);
  // A short file reads with zeros: the entry it holds, count 1, the rest zero.
  PutFile(stImage().Entry(0, 1, 1, 3, 300, 0).Last(1).Count(1).s.substr(0, 535));
  // The 535 bytes kept end just before the document number, so the rewritten file has its full
  // length again with zeros there. The entry it held stays, and the new one gets sequence number 2
  // and position 2.
  EXPECT_EQ(App().iPtableAddPayment(3, 400), 0);
  EXPECT_EQ(File(), stImage().Entry(0, 1, 1, 3, 300, 0).Entry(1, 2, 2, 3, 400, 0).Last(2).Count(2).s);
  PutFile("");
  EXPECT_EQ(App().iPtableAddPayment(1, 1), 0);
  EXPECT_EQ(File(), stImage().Entry(0, 1, 1, 1, 1, 0).Last(1).Count(1).s);
}

TEST_F(PaymentTableTest, FullTableKeepsItsEntries) {
  LogOn();
  ASSERT_EQ(App().iPtableInit(7), 0);
  // Kept across the whole test: the loop fills it, and the later Last and Count calls change the
  // same object. The final comparison therefore states just the one field that differs, the last
  // sequence number.
  stImage full;
  for (int i = 0; i < 31; ++i) {
    ASSERT_EQ(App().iPtableAddPayment(1, 100 + i), 0) << i;
    full.Entry(i, i + 1, i + 1, 1, 100 + i, 0);
  }
  NewLogLines();
  // Entry 31 would start at offset 527, over the last sequence number and the count. The add
  // answers 1 and enters nothing, yet the file is still written with sequence number 32 used up.
  EXPECT_EQ(App().iPtableAddPayment(1, 999), 1);
  EXPECT_TRUE(HasLine(NewLogLines(), "Tabela de pagamentos cheia: pagamento 32 nao registrado"));
  EXPECT_EQ(File(), full.Last(32).Count(31).Document("7").s);
  // A payment whose form is not entered is still counted.
  EXPECT_EQ(App().iPtableAddPayment(2, 999), 0);
  EXPECT_EQ(File(), full.Last(33).s);
}

TEST_F(PaymentTableTest, AmountsBeyondThirtyTwoBitsStandAtTheLimit) {
  LogOn();
  ASSERT_EQ(App().iPtableInit(7), 0);
  NewLogLines();
  EXPECT_EQ(App().iPtableAddPayment(1, 5000000000LL), 0);
  EXPECT_TRUE(HasLine(NewLogLines(), "Valor 5000000000 fora do limite da tabela de pagamentos"));
  EXPECT_EQ(File(), stImage().Entry(0, 1, 1, 1, 2147483647, 0).Last(1).Count(1).Document("7").s);
  int32_t iOut = -1;
  // 6000000000 is brought down to the same 2147483647 the entry holds, so it matches a payment
  // entered as 5000000000. Amounts past the limit cannot be told apart.
  EXPECT_EQ(App().iPtableTakePayment(1, 6000000000LL, &iOut, 0), 0);
  EXPECT_EQ(iOut, 1);
}

TEST_F(PaymentTableTest, SerialUnusableAsFolderName) {
  for (const char* szSerial : {"KV/../x", "..", "", "   "}) {
    SCOPED_TRACE(szSerial);
    m_sSerial = szSerial;
    // The data folder is listed before and after the call, so a folder made there under an
    // unexpected name shows up too. A data folder that does not exist counts as an empty list.
    std::string sData = m_env.Host(App().stSettings_.szPath);
    std::vector<std::string> before;
    if (std::filesystem::exists(sData)) {
      for (auto& e : std::filesystem::directory_iterator(sData)) before.push_back(e.path());
    }
    EXPECT_EQ(App().iPtableInit(1), 1);
    std::vector<std::string> after;
    if (std::filesystem::exists(sData)) {
      for (auto& e : std::filesystem::directory_iterator(sData)) after.push_back(e.path());
    }
    EXPECT_EQ(after, before);
  }
  // Blanks after the twentieth character and at the end are not part of the name.
  m_sSerial = "KV01000001          tail";
  // Ten characters and ten blanks make twenty, so "tail" is cut off and the blanks are trimmed.
  // What remains equals kSerial, and File() finds the table.
  EXPECT_EQ(App().iPtableInit(1), 0);
  EXPECT_EQ(File(), stImage().Document("1").s);
}

TEST_F(PaymentTableTest, FailedWritesLeaveThePreviousFile) {
  using eFault = CFailingFileEnv::eFault;
  CFailingFileEnv failing(m_env);
  // Declared after the environment it installs, so it is destroyed before that environment is.
  CScopedEnv scoped(&failing);
  ASSERT_EQ(App().iPtableInit(7), 0);
  ASSERT_EQ(App().iPtableAddPayment(1, 100), 0);
  const std::string sBefore = File();
  ASSERT_EQ(sBefore, stImage().Entry(0, 1, 1, 1, 100, 0).Last(1).Count(1).Document("7").s);
  for (eFault eKind : {eFault::kWriteHalfWay, eFault::kRename}) {
    SCOPED_TRACE(eKind == eFault::kRename ? "rename" : "write half-way");
    failing.m_eFault = eKind;
    // The failed add must not use up a sequence number either: the last sequence number is among
    // the bytes compared.
    EXPECT_EQ(App().iPtableAddPayment(1, 200), 1);
    EXPECT_EQ(File(), sBefore);
    // The take answers 1 with nothing given out: the payment stays free for a later take.
    int32_t iOut = -1;
    EXPECT_EQ(App().iPtableTakePayment(1, 100, &iOut, 0), 1);
    EXPECT_EQ(iOut, -1);
    EXPECT_EQ(File(), sBefore);
    EXPECT_EQ(App().iPtableInit(8), 1);
    EXPECT_EQ(File(), sBefore);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                                std::filesystem::path(FilePath()).parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    failing.m_eFault = eFault::kNone;
  }
  int32_t iOut = -1;
  // With the fault gone the same payment can be taken, at position 1. Had a failed take left its
  // mark anywhere, this would answer 1.
  EXPECT_EQ(App().iPtableTakePayment(1, 100, &iOut, 0), 0);
  EXPECT_EQ(iOut, 1);
}

}  // namespace
}  // namespace norvane::test
