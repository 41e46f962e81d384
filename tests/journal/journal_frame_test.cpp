/*
 * Checks how a journal keeps its file and its integrity tag in step through creation, locking,
 * nested transactions, foreign edits, bad or saved files and failed writes. The first tests use
 * real files under a fake environment; the later ones use CJournalDisk, whose file system records
 * events, moves its clock on demand and can fail a chosen write. The usual path is to point a
 * CFiscalJournal at the working journal, run a transaction, and compare the bytes and the tag with
 * those before. A second object on the same disk stands for a later run, which knows just what the
 * files tell it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "crypto/crypto_test_support.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"
#include "journal/rollback_record.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// ---- A new journal on the real file system ----

TEST(JournalFile, ANewJournalHasItsLayoutItsTagAndOwnerOnlyFiles) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host(kTempFolder));
  MakeFolders(env.Host("\\keys"));
  // The mask is in place, readable by its owner alone, before the journal is first pointed at. The
  // library then uses it instead of making one, and the expected tag can be computed here.
  WriteFileBytes(env.Host("\\keys\\journal.mask"), TestMask());
  chmod(env.Host("\\keys\\journal.mask").c_str(), 0600);

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.iValid, 1);

  const std::string sJournalPath = env.Host(kTempFolder + std::string("temp_ctp.dat"));
  const std::string sTagPath = env.Host(kTempFolder + std::string("temp_jornal_info.dat"));
  const std::string sJournal = ReadFileBytes(sJournalPath);
  ASSERT_EQ(sJournal.size(), 189330u);
  // The twelve bytes at 439 are three numbers, low byte first: 0x2E8DA = 190682, the end of the
  // still empty record area, then 0x342 = 834 and 0x2E1A2 = 188834, the item and payment write
  // positions. The file is shorter than that area's start because nothing is recorded yet.
  struct {
    size_t nOffset;
    std::string sBytes;
  } expected[] = {
      {0, std::string("MFD_IND\0", 8)},
      {8, std::string(21, '\0')},
      {29, " "},
      {30, std::string(130, '\0')},
      {439, std::string("\xDA\xE8\x02\x00\x42\x03\x00\x00\xA2\xE1\x02\x00", 12)},
      {451, std::string("04.06.00\0", 9)},
      {460, std::string(8, '\0')},
      {468, std::string(189330 - 468, '\0')},
  };
  for (const auto& row : expected) {
    EXPECT_EQ(sJournal.substr(row.nOffset, row.sBytes.size()), row.sBytes) << "at " << row.nOffset;
  }

  const std::string sTag = ReadFileBytes(sTagPath);
  ASSERT_EQ(sTag.size(), 256u);
  // The digest comes from the OpenSSL helper, so a mistake in the journal's own SHA-1 could not
  // confirm itself. The tag file holds the 20 digest bytes, masked, at offset 150 of its 256.
  const std::string sSha1 = BytesOfHex(OpenSslDigest("sha1", sJournalPath));
  ASSERT_EQ(sSha1.size(), 20u);
  EXPECT_EQ(Hex(sTag.substr(150, 20)), Hex(Masked(sSha1, TestMask())));

  for (const std::string& sPath : {sJournalPath, sTagPath}) {
    struct stat st;
    ASSERT_EQ(stat(sPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << sPath;
  }
}

TEST(JournalFile, AMaskMadeOnFirstUseIsOwnerOnlyAndKept) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host(kTempFolder));
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.iValid, 1);
  const std::string sMaskPath = env.Host("\\keys\\journal.mask");
  const std::string sMask = ReadFileBytes(sMaskPath);
  ASSERT_EQ(sMask.size(), 20u);
  struct stat st;
  ASSERT_EQ(stat(sMaskPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The second object must take up the stored mask: a new one would leave the tag already written
  // for this journal without a match.
  CFiscalJournal again;
  CJournalDisk::Point(again);
  EXPECT_EQ(again.iValid, 1);
  EXPECT_EQ(ReadFileBytes(sMaskPath), sMask);
  const std::string sTag = ReadFileBytes(env.Host(kTempFolder + std::string("temp_jornal_info.dat")));
  EXPECT_EQ(sTag.substr(150, 20),
            Masked(Sha1Of(ReadFileBytes(env.Host(kJournalFile))), sMask));
}

TEST(JournalFile, TwoProcessesOfTheLibraryNeverShareTheJournal) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host(kTempFolder));
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sBefore = ReadFileBytes(env.Host(kJournalFile));

  // The other process's lock, through a descriptor of its own.
  auto pOther = CPosixEnv().TryLockFile(env.Host(kTempFolder + std::string("temp_ctp.lck")));
  ASSERT_TRUE(pOther);
  const int64_t llStart = env.MonotonicMs();
  RunTestTransaction(journal);
  EXPECT_GE(env.MonotonicMs() - llStart, kJournalLockWaitMs);
  EXPECT_TRUE(ReadFileBytes(env.Host(kJournalFile)) == sBefore);
  // Without the lock the transaction could not put the inconsistency mark in the file either. The
  // object remembers the failure instead, and a header read through it gives iInconsistent as 1
  // while the file's bytes are unchanged.
  EXPECT_TRUE(journal.bDamaged());
  journal.ReadHeader();
  EXPECT_EQ(journal.stHeader.iInconsistent, 1);

  pOther.reset();
  RunTestTransaction(journal);
  EXPECT_TRUE(ReadFileBytes(env.Host(kJournalFile)) != sBefore);
}

// Only this user's regular file at the lock's name can be another process's lock. Anything else
// (a FIFO, a link to a file of the user's or to nothing, another user's file) is refused at
// once and logged, left as it stands and never followed; the transaction fails as a failed
// write, and the journal records again once the name is free.
TEST(JournalFile, ALockNameHoldingAnythingButThisUsersFileIsRefusedAtOnce) {
  // The log's text is Latin-1, one byte for each accented letter, hence the hex escapes.
  constexpr char kNotAFile[] =
      "n\xE3o \xE9 um arquivo comum (um link, um FIFO, um dispositivo ou uma pasta)";
  struct stPlanted {
    const char* szName;
    // False when this test's user cannot make it.
    std::function<bool(const std::string& sLock, const std::string& sFile)> plant;
    const char* szWhy;
  };
  const stPlanted cases[] = {
      {"Fifo",
       [](const std::string& sLock, const std::string&) {
         return ::mkfifo(sLock.c_str(), 0600) == 0;
       },
       kNotAFile},
      {"LinkToAFileOfTheUser",
       [](const std::string& sLock, const std::string& sFile) {
         return ::symlink(sFile.c_str(), sLock.c_str()) == 0;
       },
       kNotAFile},
      {"DanglingLink",
       [](const std::string& sLock, const std::string& sFile) {
         // Opening the lock through this link with leave to create would make the missing target,
         // so a library that followed links would seem to succeed here.
         return ::symlink((sFile + ".none").c_str(), sLock.c_str()) == 0;
       },
       kNotAFile},
      {"Folder",
       [](const std::string& sLock, const std::string&) {
         return ::mkdir(sLock.c_str(), 0700) == 0;
       },
       kNotAFile},
      {"AnotherUsersFile",
       [](const std::string& sLock, const std::string&) {
         // Giving a file away takes privilege: as root the file goes to user 65534, and otherwise
         // uOther equals the caller's own id and the case returns false. The file exists by then,
         // which is why the loop removes the name before it skips the case.
         WriteFileBytes(sLock, "");
         const uid_t uOther = ::geteuid() == 0 ? 65534 : ::geteuid();
         return uOther != ::geteuid() && ::chown(sLock.c_str(), uOther, uOther) == 0;
       },
       "\xE9 arquivo de outro usu\xE1rio"},
  };
  for (const stPlanted& c : cases) {
    SCOPED_TRACE(c.szName);
    CFakeEnv env;
    CScopedEnv scope(&env);
    MakeFolders(env.Host(kTempFolder));
    MakeFolders(env.Host("\\log"));
    CLogFile log;
    ASSERT_TRUE(log.bOpen("\\log\\"));
    uint8_t bLogMode = 1;
    SetLibraryLog(&log, &bLogMode);
    // Detaches the library from log and bLogMode when the round ends, an ASSERT's early return
    // included. It is declared after them and so destroyed before them, which leaves the library
    // no pointer to a dead log.
    struct stLogBack {
      ~stLogBack() { SetLibraryLog(nullptr, nullptr); }
    } logBack;
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    const std::string sJournal = env.Host(kJournalFile);
    const std::string sBefore = ReadFileBytes(sJournal);
    const std::string sLock = env.Host(kTempFolder + std::string("temp_ctp.lck"));
    const std::string sFile = env.Host("\\mine.txt");
    WriteFileBytes(sFile, "the user's own file");
    // Pointing at the journal has already made the lock file, so the name must be freed before
    // something else is planted there.
    ASSERT_EQ(::unlink(sLock.c_str()), 0);
    if (!c.plant(sLock, sFile)) {
      std::remove(sLock.c_str());
      continue;  // only a privileged test makes another user's file
    }
    struct stat planted;
    // lstat describes a link itself and not its target. With stat, the dangling link would fail
    // here, and a link replaced by another to the same file could pass the comparison below.
    ASSERT_EQ(::lstat(sLock.c_str(), &planted), 0);

    const int64_t llStart = env.MonotonicMs();
    RunTestTransaction(journal);
    EXPECT_EQ(env.MonotonicMs(), llStart) << "no wait";
    // Taking the count also resets it: one failure now, then 0 after the transaction that succeeds
    // at the end of the round.
    EXPECT_EQ(journal.iTakeWriteFailures(), 1);
    EXPECT_TRUE(ReadFileBytes(sJournal) == sBefore);
    const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
    const std::string sLine = std::string("Jornada: trava ") + kTempFolder +
                              "\\temp_ctp.lck recusada: " + c.szWhy + "; nada gravado na jornada";
    size_t nLines = 0;
    for (size_t nAt = 0; (nAt = sLog.find(sLine, nAt)) != std::string::npos; ++nAt) ++nLines;
    EXPECT_EQ(nLines, 1u) << sLog;
    struct stat after;
    ASSERT_EQ(::lstat(sLock.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, planted.st_mode);
    EXPECT_EQ(after.st_ino, planted.st_ino);
    EXPECT_EQ(after.st_size, planted.st_size);
    EXPECT_EQ(ReadFileBytes(sFile), "the user's own file");

    if (S_ISDIR(planted.st_mode)) {
      ASSERT_EQ(::rmdir(sLock.c_str()), 0);
    } else {
      ASSERT_EQ(::unlink(sLock.c_str()), 0);
    }
    RunTestTransaction(journal);
    EXPECT_EQ(journal.iTakeWriteFailures(), 0);
    EXPECT_TRUE(ReadFileBytes(sJournal) != sBefore);
  }
}

// ---- Transactions ----

TEST(JournalFrame, InnerOpensAndClosesOnlyCountAndTheOuterCloseWrites) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sBefore = disk.Journal();

  journal.iOpenJournal();
  // The depth is now two, so the first close below leaves the transaction running, with its write
  // still pending and further writes allowed.
  journal.iOpenJournal();
  ASSERT_TRUE(journal.bWriteAt(kJournalRecordAreaOffset, "T", 1));
  journal.CloseJournal();
  // Still inside: the write is seen by reads and not yet in the file.
  EXPECT_TRUE(journal.bWriteAt(kJournalRecordAreaOffset + 1, "XY", 2));
  char ac[4] = {};
  // Starts one byte before the area, past the end of the file on disk. That byte must read as zero
  // beside the three pending ones.
  ASSERT_TRUE(journal.bReadAt(kJournalRecordAreaOffset - 1, ac, 4));
  EXPECT_EQ(std::string(ac, 4), std::string("\0TXY", 4));
  EXPECT_EQ(journal.qwJournalSize(), kJournalRecordAreaOffset + 3u);
  EXPECT_TRUE(disk.Journal() == sBefore);
  journal.CloseJournal();

  std::string sAfter = disk.Journal();
  ASSERT_EQ(sAfter.size(), kJournalRecordAreaOffset + 3u);
  EXPECT_TRUE(sAfter.substr(0, sBefore.size()) == sBefore);
  // The new file ended at 189330 and the write starts at 190682, so the 1352 bytes between them
  // must come out as zeros.
  EXPECT_EQ(sAfter.substr(sBefore.size()), std::string(kJournalRecordAreaOffset - sBefore.size(), '\0') + "TXY");
  EXPECT_TRUE(disk.TagHolds());
  EXPECT_FALSE(journal.bWriteAt(0, "x", 1)) << "no write outside a transaction";
}

// The rollback record file is made with the journal and stays; a journal left without one
// (an earlier build's) pays its folder a sync once, at the commit that makes it.
TEST(JournalFrame, OnlyTheCommitThatMakesTheRecordFileSyncsItsFolder) {
  CJournalDisk disk;
  auto transaction = [] {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    RunTestTransaction(journal);
  };
  transaction();
  ASSERT_TRUE(disk.fs.Exists(disk.InTemp("temp_ctp.rbk")));
  disk.fs.DeleteFile(disk.InTemp("temp_ctp.rbk"));
  // The folder syncs expected of three transactions in turn: the first makes the deleted record
  // file again and pays 3 + 1 = 4 syncs, and the next two find it there and pay 3.
  for (int iFolderSyncs : {1, 0, 0}) {
    const int64_t llFrom = disk.fs.Events();
    transaction();
    EXPECT_EQ(disk.fs.CountEvents("sync folder ", llFrom), iFolderSyncs);
    EXPECT_EQ(disk.fs.CountEvents("sync ", llFrom), 3 + iFolderSyncs);
    EXPECT_FALSE(disk.bTransactionPending());
    EXPECT_TRUE(disk.TagHolds());
  }
}

TEST(JournalFrame, OverlappingWritesOfOneTransactionKeepTheLastBytes) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iOpenJournal();
  journal.bWriteAt(1000, "AAAAAAAA", 8);
  journal.bWriteAt(1010, "CC", 2);
  // Covers 1004 to 1009: it replaces the last four As and ends where CC begins. With D at 999, the
  // bytes from 998 to 1012 are a zero, D, AAAA, BBBBBB, CC and a zero, 15 in all.
  journal.bWriteAt(1004, "BBBBBB", 6);  // joins both
  journal.bWriteAt(999, "D", 1);
  const std::string sExpected("\0DAAAABBBBBBCC\0", 15);
  char ac[15];
  journal.bReadAt(998, ac, sizeof ac);
  EXPECT_EQ(std::string(ac, sizeof ac), sExpected);
  journal.CloseJournal();
  EXPECT_EQ(disk.Journal().substr(998, 15), sExpected);
}

TEST(JournalFrame, ItemAndPaymentSlotsStayInsideTheirTables) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sBefore = disk.Journal();
  std::strcpy(journal.stItem.szDescription, "X");
  // Item slots are numbered from 1 to 1000, and 0 stands for the slot at the write position. The
  // refusals below cover a number outside that range and a position past the table, where the
  // write would land in the payments.
  EXPECT_FALSE(journal.WriteItemSlot(1001));
  EXPECT_FALSE(journal.WriteItemSlot(-1));
  journal.stAreas.iItemWritePos = kJournalPaymentTableOffset;  // past the 1,000th slot
  EXPECT_FALSE(journal.WriteItemSlot(0));
  journal.stAreas.iPaymentWritePos = kJournalPaymentTableOffset + 20 * 32;  // the spare slot
  EXPECT_FALSE(journal.WritePaymentSlot());
  EXPECT_TRUE(disk.Journal() == sBefore);

  journal.stAreas.iItemWritePos = kJournalItemTableOffset + 999 * 188;
  EXPECT_TRUE(journal.WriteItemSlot(0));
  // Reading slot 0 takes the item just before the write position, so the position must move on by
  // one slot of 188 bytes to reach the item written last. stItem is cleared next, so that the "X"
  // can come only from the journal.
  journal.stAreas.iItemWritePos += 188;
  journal.stItem = stJournalItem{};
  journal.ReadItemSlot(0);
  EXPECT_STREQ(journal.stItem.szDescription, "X");
  // With the position at the table's start there is no slot before it. The read then clears
  // stItem, which still held "X", and does not reach into the bytes ahead of the table.
  journal.stAreas.iItemWritePos = kJournalItemTableOffset;
  journal.ReadItemSlot(0);  // no item recorded yet
  EXPECT_EQ(journal.stItem.szDescription[0], 0);
  journal.stAreas.iPaymentWritePos = kJournalPaymentTableOffset + 19 * 32;
  std::strcpy(journal.stPayment.szName, "DINHEIRO");
  EXPECT_TRUE(journal.WritePaymentSlot());
  EXPECT_EQ(disk.Journal().substr(kJournalPaymentTableOffset + 19 * 32, 8), "DINHEIRO");
}

TEST(JournalFrame, FixedRecordsReadBackThroughANewObject) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.ReadHeader();
    std::strcpy(journal.stHeader.szSerial, "KV0123456789");
    // Two slots counted as used make slot 2 the last one. The new object below takes this position
    // from the header, so its ReadItemSlot(0) finds the item written here as slot 2.
    journal.stHeader.iItemWritePos = kJournalItemTableOffset + 2 * 188;
    journal.WriteHeader();
    journal.stDocument.iCoo = 55;
    std::strcpy(journal.stDocument.szBuyerName, "CLIENTE");
    journal.WriteDocument();
    std::strcpy(journal.stItem.szDescription, "FEIJAO");
    journal.WriteItemSlot(2);
  }
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.iValid, 1);
  EXPECT_STREQ(journal.stHeader.szSerial, "KV0123456789");
  EXPECT_EQ(journal.stAreas.iItemWritePos, kJournalItemTableOffset + 2 * 188);
  journal.ReadDocument();
  EXPECT_EQ(journal.stDocument.iCoo, 55);
  EXPECT_STREQ(journal.stDocument.szBuyerName, "CLIENTE");
  journal.ReadItemSlot(0);
  EXPECT_STREQ(journal.stItem.szDescription, "FEIJAO");
  journal.ReadPafBlock();
  EXPECT_EQ(journal.stPafBlock.szCnpj[0], 0);
}

// ---- Integrity tag ----

TEST(JournalTag, AChangeByAnotherProgramUntagsTheJournalForGood) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  ASSERT_EQ(journal.iValid, 1);

  std::string sJournal = disk.Journal();
  sJournal[300] = '9';
  // Moves the clock so that the edit gets a modification time of its own, like a later write by
  // another program.
  disk.fs.Advance(1000);
  disk.fs.Write(disk.InTemp("temp_ctp.dat"), sJournal);
  const std::string sTag = disk.TagFile();

  journal.ReadHeader();
  EXPECT_EQ(journal.iValid, 0);
  // The object's own transaction must not tag the journal again: a fresh tag would vouch for the
  // foreign byte at 300 as well.
  RunTestTransaction(journal);
  EXPECT_EQ(journal.iValid, 0);
  EXPECT_EQ(disk.TagFile(), sTag);
  journal.ReadHeader();
  EXPECT_EQ(journal.iValid, 0);

  CFiscalJournal later;
  CJournalDisk::Point(later);
  EXPECT_EQ(later.iValid, 0);
  RunTestTransaction(later);
  EXPECT_EQ(disk.TagFile(), sTag);
  // One line per run, with the journal's path.
  EXPECT_EQ(disk.LogLines("etiqueta de integridade n\xE3o confere com " + std::string(kJournalPathAsGiven)), 2);
}

// A whole record found at an open, the journal already on its new side: the tag is rewritten
// only when it is our own rewrite cut in the middle (each digest byte old or new). A tag put
// there since, or removed since, stays as it is: the record may be an emptied one come back
// after a cut, and the journal, which no tag vouches for, is marked inconsistent.
TEST(JournalTag, AFoundRecordRewritesOnlyATagCutInItsOwnRewrite) {
  enum class eTag { kTorn, kOutside, kMissing };
  for (eTag e : {eTag::kTorn, eTag::kOutside, eTag::kMissing}) {
    SCOPED_TRACE(static_cast<int>(e));
    CJournalDisk disk;
    { CFiscalJournal journal; CJournalDisk::Point(journal); }
    const std::string sJournal = disk.Journal();
    // The record's new side has the journal's present length and digest, and its old side the
    // digest of another text. It describes a commit whose journal is already written, which leaves
    // just the tag in question.
    stRollbackRecord record;
    record.bTagged = true;
    record.qwLength = sJournal.size();
    const std::string sOld = Sha1Of("the journal before");
    const std::string sNew = Sha1Of(sJournal);
    std::memcpy(record.abDigest, sOld.data(), kSha1Size);
    std::memcpy(record.abNewDigest, sNew.data(), kSha1Size);
    disk.fs.Write(disk.InTemp("temp_ctp.rbk"), EncodeRollbackRecord(record));
    std::string sTag = disk.TagFile();
    if (e == eTag::kTorn) {
      // Nine bytes of the new digest and eleven of the old, masked as the tag stores them. Each
      // byte agrees with one side while the whole agrees with neither, as after a rewrite cut in
      // the middle.
      const std::string sTorn = sNew.substr(0, 9) + sOld.substr(9);
      sTag.replace(kTagOffset, kSha1Size, Masked(sTorn, TestMask()));
      disk.fs.Write(disk.InTemp("temp_jornal_info.dat"), sTag);
    } else if (e == eTag::kOutside) {
      sTag.assign(kTagFileSize, '\x5C');
      disk.fs.Write(disk.InTemp("temp_jornal_info.dat"), sTag);
    } else {
      disk.fs.DeleteFile(disk.InTemp("temp_jornal_info.dat"));
    }

    CFiscalJournal reopened;
    CJournalDisk::Point(reopened);
    EXPECT_TRUE(disk.Journal() == (e == eTag::kTorn ? sJournal : WithInconsistencyMark(sJournal)));
    EXPECT_FALSE(disk.bTransactionPending());
    EXPECT_EQ(reopened.iValid, e == eTag::kTorn ? 1 : 0);
    if (e == eTag::kTorn) {
      EXPECT_TRUE(disk.TagHolds());
    } else if (e == eTag::kOutside) {
      EXPECT_EQ(disk.TagFile(), sTag);
    } else {
      EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
    }
  }
}

TEST(JournalTag, ADeletedTagFileUntagsTheJournalForGood) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  ASSERT_EQ(journal.iValid, 1);
  disk.fs.DeleteFile(disk.InTemp("temp_jornal_info.dat"));

  journal.ReadHeader();
  EXPECT_EQ(journal.iValid, 0);
  // A tag made anew here would turn a journal that nothing vouches for into a valid one, so
  // neither this transaction nor the later object's may bring the file back.
  RunTestTransaction(journal);
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
  CFiscalJournal later;
  CJournalDisk::Point(later);
  EXPECT_EQ(later.iValid, 0);
  RunTestTransaction(later);
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
}

TEST(JournalTag, AnEditThatPutsTheModificationTimeBackIsSeen) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  stFileIdentity before;
  ASSERT_TRUE(disk.fs.GetIdentity(disk.InTemp("temp_ctp.dat"), before));

  disk.fs.Advance(5000);
  auto pFile = disk.fs.OpenFile(disk.InTemp("temp_ctp.dat"), kOpenRead | kOpenWrite);
  // Overwrites one byte in place, so the length stays the same, and the time is put back once the
  // file is closed. Neither the length nor the modification time gives the edit away.
  pFile->WriteAt("9", 1, 300);
  pFile.reset();
  disk.fs.SetModifiedNs(disk.InTemp("temp_ctp.dat"), before.llModifiedNs);

  journal.ReadHeader();
  EXPECT_EQ(journal.iValid, 0);
}

TEST(JournalTag, WritesWithinOneClockTickStillRetag) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  // The clock does not move between the two transactions, nor does the file's length.
  RunTestTransaction(journal);
  journal.iOpenJournal();
  journal.bWriteAt(kJournalRecordAreaOffset + 1, "\x12", 1);
  journal.CloseJournal();
  EXPECT_TRUE(disk.TagHolds());
  CFiscalJournal later;
  CJournalDisk::Point(later);
  EXPECT_EQ(later.iValid, 1);
}

TEST(JournalTag, OnlyAChangedFileOrAWriteCostsADigest) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
  }
  CCountingDigest digest;
  CFiscalJournal journal;
  // The counter goes in before Point, which makes the first check of the tag. The journal already
  // exists from the block above, so creating it adds nothing to the count.
  journal.SetDigest(&digest);
  CJournalDisk::Point(journal);
  EXPECT_EQ(digest.iCount, 1) << "the first open of a run checks the tag";
  for (int i = 0; i < 5; ++i) {
    journal.ReadHeader();
    journal.ReadDocument();
    journal.ReadItemSlot(1);
  }
  EXPECT_EQ(digest.iCount, 1);
  RunTestTransaction(journal);
  EXPECT_EQ(digest.iCount, 2) << "the close digests what it wrote";
  // The object recognises the file it has just committed, so its own write does not pass for a
  // foreign change and costs no third digest.
  journal.ReadHeader();
  EXPECT_EQ(digest.iCount, 2);
  EXPECT_EQ(journal.iValid, 1);
}

TEST(JournalTag, ARefusedMaskFileLeavesEveryJournalUntagged) {
  struct {
    const char* szWhat;
    std::string sMask;
    unsigned uMode;
  } cases[] = {
      {"readable by others", TestMask(), 0644},
      {"readable by the group", TestMask(), 0640},
      {"too short", TestMask().substr(0, 19), 0600},
      {"too long", TestMask() + "x", 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CJournalDisk disk;
    disk.CaptureLog();
    disk.fs.Write(disk.fs.Host("\\keys\\journal.mask"), c.sMask);
    disk.fs.SetPermissions(disk.fs.Host("\\keys\\journal.mask"), c.uMode);
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    EXPECT_EQ(journal.iValid, 0);
    RunTestTransaction(journal);
    EXPECT_EQ(journal.iValid, 0);
    EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
    EXPECT_EQ(disk.fs.Read(disk.fs.Host("\\keys\\journal.mask")), c.sMask) << "never overwritten";
    const std::string sLog = disk.LogText();
    EXPECT_EQ(disk.LogLines("arquivo de m\xE1scara"), 1);
    // The log may speak of the mask's file but must not show its content, so the first four bytes
    // are looked for raw and as hex in upper and lower case.
    std::string sHex = Hex(TestMask().substr(0, 4));
    std::string sLowerHex = sHex;
    for (char& ch : sLowerHex) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(sLog.find(TestMask().substr(0, 4)), std::string::npos);
    EXPECT_EQ(sLog.find(sHex), std::string::npos);
    EXPECT_EQ(sLog.find(sLowerHex), std::string::npos);
  }
}

// ---- Bad journals and saved journals ----

std::string JournalOfVersion(const std::string& sVersion) {
  std::string s = NewJournalBytes();
  // The version takes eight characters at offset 451; a text of another length would shift the
  // rest of the file.
  s.replace(451, 8, sVersion);
  return s;
}

TEST(JournalBadFile, AnotherVersionIsSetAsideAndTheEarlierOneKeptUnderItsTime) {
  CJournalDisk disk;
  disk.CaptureLog();
  const std::string sOld = JournalOfVersion("04.05.00");
  disk.fs.SetWallClockMs(1710497700000);  // 2024-03-15 10:15:00 UTC
  disk.fs.Write(disk.InTemp("temp_ctp.ERR"), "earlier bad journal");
  // An hour passes between the two bad journals. The expected name carries 10:15, when the earlier
  // one was written, and not 11:15, when it has to make room.
  disk.fs.Advance(3600 * 1000);
  disk.fs.Write(disk.InTemp("temp_ctp.dat"), sOld);

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_TRUE(disk.fs.Read(disk.InTemp("temp_ctp.ERR")) == sOld);
  EXPECT_EQ(disk.fs.Read(disk.InTemp("temp_ctp.20240315T101500Z.ERR")), "earlier bad journal");
  EXPECT_TRUE(disk.Journal() == NewJournalBytes());
  EXPECT_TRUE(disk.TagHolds());
  EXPECT_EQ(journal.iValid, 1);
  EXPECT_EQ(disk.LogLines("n\xE3o \xE9 uma jornada desta vers\xE3o"), 1);
}

TEST(JournalBadFile, TenEarlierBadJournalsAreKeptAtMost) {
  CJournalDisk disk;
  disk.fs.Write(disk.InTemp("temp_ctp.ERR"), "first");
  for (int i = 0; i < 12; ++i) {
    // A second between rounds gives each bad journal a time, and so a name, of its own.
    disk.fs.Advance(1000);
    disk.fs.Write(disk.InTemp("temp_ctp.dat"), "not a journal " + std::to_string(i));
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
  }
  std::vector<std::string> timed;
  for (const auto& sName : disk.fs.Files(disk.fs.Host(kTempFolder))) {
    if (sName.size() > 16 && sName.compare(0, 9, "temp_ctp.") == 0 && sName != "temp_ctp.ERR" &&
        sName.compare(sName.size() - 4, 4, ".ERR") == 0) {
      timed.push_back(sName);
    }
  }
  // There are thirteen bad journals, "first" and numbers 0 to 11. Number 11 has the plain .ERR
  // name, which leaves twelve for timed names; keeping ten drops "first" and 0, so number 1 is the
  // oldest left and 10 the newest.
  ASSERT_EQ(timed.size(), kKeptBadJournals);
  EXPECT_EQ(disk.fs.Read(disk.InTemp(timed.back())), "not a journal 10");
  EXPECT_EQ(disk.fs.Read(disk.InTemp(timed.front())), "not a journal 1");
  EXPECT_EQ(disk.fs.Read(disk.InTemp("temp_ctp.ERR")), "not a journal 11");
}

TEST(JournalSavedFile, ASavedJournalIsReadAndNeverTouched) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  RunTestTransaction(journal);
  const std::string sWorking = disk.Journal();
  const std::string sWorkingTag = disk.TagFile();

  std::string sSaved = NewJournalBytes();
  sSaved.replace(8, 12, "KV9999999999");
  disk.fs.Write(disk.InPrinter("14032024.DAT"), sSaved);
  disk.fs.Write(disk.InPrinter("notes.DAT"), "MFD_IND but nothing more");
  struct {
    std::string sFile;
    const char* szSerial;
  } cases[] = {
      {std::string(kPrinterFolder) + "14032024.DAT", "KV9999999999"},
      {std::string(kPrinterFolder) + "notes.DAT", ""},
      {std::string(kPrinterFolder) + "missing.DAT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sFile);
    const std::string sBefore = disk.fs.Read(disk.fs.Host(c.sFile));
    const bool bExisted = disk.fs.Exists(disk.fs.Host(c.sFile));
    // Filled beforehand so that an untouched buffer would show: for a bad or missing file the
    // serial must come back empty.
    char szSerial[21] = "unchanged";
    journal.iSetJournalPath(c.sFile.c_str(), szSerial);
    EXPECT_STREQ(szSerial, c.szSerial);
    EXPECT_EQ(journal.iValid, 0);
    RunTestTransaction(journal);
    journal.iRotateDay();
    EXPECT_TRUE(disk.fs.Read(disk.fs.Host(c.sFile)) == sBefore);
    EXPECT_EQ(disk.fs.Exists(disk.fs.Host(c.sFile)), bExisted);
    EXPECT_TRUE(disk.Journal() == sWorking);
    EXPECT_EQ(disk.TagFile(), sWorkingTag);
  }
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.ERR")));
  EXPECT_FALSE(journal.bDamaged());

  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.iValid, 1);
}

// ---- Failed writes ----

TEST(JournalFailure, AFullDiskAtAnyWriteUndoesTheTransactionAndMarksTheDay) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
  }
  disk.CaptureLog();
  const auto pStart = disk.fs.Snapshot();
  const std::string sBefore = disk.Journal();

  // The writes of the transaction when nothing fails.
  int iWrites = 0;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    const int64_t llFrom = disk.fs.Events();
    RunTestTransaction(journal);
    iWrites = disk.fs.CountEvents("write", llFrom);
  }
  ASSERT_GE(iWrites, 4);

  std::string sExpected = sBefore;
  // The journal as it was before, but for the inconsistency mark: the number at offset 460 becomes
  // 1, low byte first.
  sExpected.replace(460, 4, std::string("\x01\0\0\0", 4));
  for (int i = 1; i <= iWrites; ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    disk.fs.Restore(pStart);
    disk.CaptureLog();
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    // Armed after Point, so that the count starts with the transaction's own writes and the loop
    // fails them one after another.
    disk.fs.FailWriteAfter(i);
    journal.iOpenJournal();
    journal.ReadHeader();
    std::strcpy(journal.stHeader.szDayDate, "20240315");
    journal.WriteHeader();
    std::strcpy(journal.stItem.szDescription, "ARROZ");
    journal.WriteItemSlot(1);
    journal.bWriteAt(kJournalRecordAreaOffset, "T", 1);
    EXPECT_EQ(journal.CloseJournal(), 0);
    // Confirms that the planned failure took place; if the transaction made fewer writes than were
    // counted above, the round would prove nothing.
    ASSERT_FALSE(disk.fs.WriteFailurePending());
    EXPECT_TRUE(disk.Journal() == sExpected);
    EXPECT_TRUE(disk.TagHolds());
    EXPECT_EQ(disk.LogLines("Jornada:"), 1) << disk.LogText();
    EXPECT_EQ(disk.LogLines("falha de grava\xE7\xE3o em " + std::string(kJournalPathAsGiven)), 1);
    EXPECT_FALSE(disk.bTransactionPending());
    // Unlike in the case of a lock held elsewhere, the mark reached the file and was tagged with
    // it. The object has nothing left to remember, and a later one finds the mark in the header of
    // a valid journal.
    EXPECT_FALSE(journal.bDamaged());
    CFiscalJournal later;
    CJournalDisk::Point(later);
    EXPECT_EQ(later.iValid, 1);
    EXPECT_EQ(later.stHeader.iInconsistent, 1);
  }
}

}  // namespace
}  // namespace norvane::test
