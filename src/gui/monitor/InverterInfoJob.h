#pragma once

#include <functional>

class QObject;

namespace tarvel {
class AppContext;
class Catalog;
class LinkJobs;
struct TransferResult;
}

namespace tarvel::gui {

// The main window's "Inverter Info.": the link check and the report, read on
// the link thread; `show` gets the report on the windows' thread (not called
// when the link is down: message 3 was shown).
void RunInverterInfo(AppContext& app, LinkJobs& jobs, const Catalog& catalog, QObject* context,
                     std::function<void(const TransferResult&)> show);

} // namespace tarvel::gui
