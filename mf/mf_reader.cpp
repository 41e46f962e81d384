/*
 * Carries out split, count and run calls with a splitter or store built for that call, and the
 * incremental-dump queries with one global store. A reader keeps what must outlast the call: the
 * findings of the last split or count, and the reduction of interest. That range reaches a store
 * when iRun builds it, so iSetRange has to come first.
 */
#include "mf/mf_reader.h"

#include <memory>

#include "mf/mf_splitter.h"
#include "mf/mf_store.h"

namespace norvane {

namespace {

// Not owned: an installed store must outlive its use through MfGlobalStore.
CMfStore* g_pGlobalStore = nullptr;

std::unique_ptr<CMfSplitterBase> Splitter(eMfGeneration eGen) {
  if (eGen == eMfGeneration::Gen3) return std::make_unique<CMfSplitter3>();
  if (eGen == eMfGeneration::Gen4) return std::make_unique<CMfSplitter4>();
  return std::make_unique<CMfSplitter>();
}

}  // namespace

int CMfReaderBase::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  const auto pSplitter = Splitter(m_eGen);
  const int iResult = pSplitter->iSplit(sDumpPath, sFolderPath);
  // The findings are copied out here because the splitter is destroyed on return.
  m_eOutcome = pSplitter->Outcome();
  m_bImage = pSplitter->WasImage();
  m_llWholeEnd = pSplitter->DamagedOffset();
  return iResult;
}

int CMfReaderBase::iCountBlocks(std::string_view sDumpPath) {
  const auto pSplitter = Splitter(m_eGen);
  const int iCount = pSplitter->iCountBlocks(sDumpPath);
  // A count moves WholeEnd alone; LastOutcome and LastWasImage still describe the last split.
  m_llWholeEnd = pSplitter->DamagedOffset();
  return iCount;
}

int CMfReaderBase::iSetRange(int32_t lDay, int32_t lCrz) {
  // Once set, the range applies to each later iRun until another call replaces it.
  m_bRangeSet = true;
  m_lRangeDay = lDay;
  m_lRangeCrz = lCrz;
  return 0;
}

namespace {

template <class Store>
void HandRange(const CMfReaderBase& reader, Store& store) {
  // The flag decides, not the values: a range of (0, 0) is handed on too.
  if (reader.RangeSet()) store.iSetRange(reader.RangeDay(), reader.RangeCrz());
}

}  // namespace

// The reduction of interest is not handed to a mirror run, even when one is set.
int CMfReaderBase::iRunMirror(IMfFanOut* pGenerator, std::string_view sFolder, int32_t lSimplified) {
  if (m_eGen == eMfGeneration::Gen3) return CMfStore3(pGenerator).iRunMirror(sFolder, lSimplified);
  if (m_eGen == eMfGeneration::Gen4) return CMfStore4(pGenerator).iRunMirror(sFolder, lSimplified);
  return CMfStore(pGenerator).iRunMirror(sFolder, lSimplified);
}

int CMfReader::iRun(IMfFanOut* pGenerator, std::string_view sFolder) {
  CMfStore store(pGenerator);
  HandRange(*this, store);
  return store.iRun(sFolder);
}

int CMfReader3::iRun(IMfFanOut* pGenerator, std::string_view sFolder) {
  CMfStore3 store(pGenerator);
  HandRange(*this, store);
  return store.iRun(sFolder);
}

int CMfReader4::iRun(IMfFanOut* pGenerator, std::string_view sFolder, std::string_view sDumpPath) {
  CMfStore4 store(pGenerator);
  HandRange(*this, store);
  return store.iRun(sFolder, sDumpPath);
}

int CMfReader::iReadSerial(std::string_view sDumpPath, char (&szSerial)[21], char (&szModel)[21]) {
  return CMfStore::iReadSerial(sDumpPath, szSerial, szModel);
}

void CMfReader::SetIncrementFolder(std::string_view sFolder) { MfGlobalStore().SetFolder(sFolder); }

void CMfReader::FindFirstReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz) {
  MfGlobalStore().FindFirstReducaoZ(lDay, uCoo, uCrz);
}

void CMfReader::FindLastReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz) {
  MfGlobalStore().FindLastReducaoZ(lDay, uCoo, uCrz);
}

void CMfReader::iCooOfCrz(uint32_t uCrz, uint32_t& uCoo) { MfGlobalStore().iCooOfCrz(uCrz, uCoo); }

void CMfReader::DeleteIncrementFiles() {
  CMfStore& store = MfGlobalStore();
  store.iCloseAndDeleteFiles();
}

// The pointer is read at each call, so a folder set before a store is installed stays with the
// fallback and does not move to the installed store.
CMfStore& MfGlobalStore() {
  static CMfStore fallback;
  return g_pGlobalStore ? *g_pGlobalStore : fallback;
}

// Null brings the fallback back into use.
void SetMfGlobalStoreInstance(CMfStore* pStore) { g_pGlobalStore = pStore; }

}  // namespace norvane
