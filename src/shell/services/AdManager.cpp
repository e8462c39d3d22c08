// Placeholder until house adverts are written.
#include "shell/services/AdManager.h"

bool AdManager::DecideShowAd() {
    return false;
}
