// What the exports use of the Ato COTEPE splitter. The splitter implements it; the base class
// is the splitter that cannot split yet: every split fails with 1.
#pragma once

namespace norvane {

class ICotepeSplitter {
 public:
  virtual ~ICotepeSplitter() = default;
  virtual void SetNamingMode(int iMode) { m_iNamingMode = iMode; }
  virtual int iSplit(const char* /*szPath*/) { return 1; }
  // Sets the naming mode and splits as one step (the splitter serves the whole process).
  virtual int iSplitWithMode(int iMode, const char* szPath) {
    SetNamingMode(iMode);
    return iSplit(szPath);
  }
  int iNamingMode() const { return m_iNamingMode; }

 protected:
  int m_iNamingMode = 0;
};

// The library-wide splitter.
ICotepeSplitter& CotepeSplitter();
void SetCotepeSplitterInstance(ICotepeSplitter* pSplitter);

}  // namespace norvane
