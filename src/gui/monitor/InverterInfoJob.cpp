#include "monitor/InverterInfoJob.h"

#include "app/AppContext.h"
#include "app/LinkJobs.h"
#include "interaction/ThreadedPrompter.h"
#include "jobs/TransferResult.h"
#include "jobs/monitor/InverterInfo.h"
#include "jobs/monitor/MonitorItems.h"

#include <memory>

namespace tarvel::gui {

void RunInverterInfo(AppContext& app, LinkJobs& jobs, const Catalog& catalog, QObject* context,
                     std::function<void(const TransferResult&)> show)
{
    struct Info {
        bool shown = false;
        TransferResult result;
    };
    auto info = std::make_shared<Info>();
    // The job reads a copy: the windows may change the store meanwhile.
    auto ws = std::make_shared<Workspace>(app);
    ws->setPrompter(jobs.prompter());
    const Catalog* inverters = &catalog;
    jobs.post(
        [ws, info, inverters](CommLink& link) {
            // Trip names come from the model's monitor sections; no rated values are needed.
            const MonitorCatalog items = ReadMonitorCatalog(IniFile::load(ws->paths.infoFile(), ws->codec),
                                                            ws->selection.type, ws->selection.langPrefix());
            info->shown = InverterInfoCommand(*ws, link, *inverters, items, info->result);
        },
        context,
        [info, show = std::move(show)] {
            if (info->shown)
                show(info->result);
        });
}

} // namespace tarvel::gui
