/*
 * Fails the call with 1, leaving link result 30 as the reason.
 */
#include "frame/exports/not_available.h"

#include "frame/norvane_app.h"

namespace norvane {

int iNotAvailable(CNorvaneApp& app) {
  app.SetStatusAll({.iParamError = 0, .iLinkResult = kLinkNotAvailable});
  return 1;
}

}  // namespace norvane
