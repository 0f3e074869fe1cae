#include "mode3d/manager_3d_mode.h"

void Manager3dMode::PlayNote(const std::string& holesIndexes) { lastPlayed_ = holesIndexes; }
