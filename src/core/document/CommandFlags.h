#pragma once

namespace tarvel {

// 0 import, 1 export, 2 comparison, 3 inverter information, 4 monitoring.
enum class TransferMode { Import = 0, Export = 1, Compare = 2, Info = 3, Monitoring = 4 };

// What a transfer command and its batch tell each other.
struct CommandFlags {
    TransferMode mode = TransferMode::Import; // TransferMode
    bool TransferActive = false;
    bool ResultPending = false;
    bool ExportStarted = false;
    bool IdentityConfirmed = false;
};

} // namespace tarvel
