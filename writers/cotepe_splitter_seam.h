// What the exports use of the Ato COTEPE splitter. The splitter implements it; the base class
// is the splitter that cannot split yet: every split fails with 1.
#pragma once

namespace norvane {

class CNorvaneApp;

// The parameter error of a failed split, by cause: no path; a path too long; the input not read,
// or not an Ato COTEPE file it can cut (a malformed line, a CRZ out of range, a name its content
// cannot give); a working or split file not made, written or named (the folder refused it,
// another user's file or a link at a split file's name).
inline constexpr int kSplitNoPath = 0x0101;
inline constexpr int kSplitPathTooLong = 0x0701;
inline constexpr int kSplitInputRefused = 0x0B01;
inline constexpr int kSplitOutputFailed = 0x0801;

class ICotepeSplitter {
 public:
  virtual ~ICotepeSplitter() = default;
  virtual void SetNamingMode(int iMode) { m_iNamingMode = iMode; }
  virtual int iSplit(const char* /*szPath*/) { return 1; }
  // Sets the naming mode and splits as one step (the splitter serves the whole process);
  // piFailure, when given, gets the failure's parameter error (0 when it split, or when the
  // splitter cannot tell).
  virtual int iSplitWithMode(int iMode, const char* szPath, int* piFailure = nullptr) {
    SetNamingMode(iMode);
    if (piFailure != nullptr) *piFailure = 0;
    return iSplit(szPath);
  }
  int iNamingMode() const { return m_iNamingMode; }

 protected:
  int m_iNamingMode = 0;
};

// The split as the exports run it: the library-wide splitter's result, and a failure's
// parameter error recorded in the status record (0 in the other four values: no command is sent).
int iSplitRecorded(CNorvaneApp& app, int iMode, const char* szPath);

// The library-wide splitter.
ICotepeSplitter& CotepeSplitter();
void SetCotepeSplitterInstance(ICotepeSplitter* pSplitter);

}  // namespace norvane
