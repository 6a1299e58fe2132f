/*
 * Drives the start window in two calls. PrepareStartWindow reads the stored language and model
 * positions and either selects them at once or lists the ports, searches for a link and identifies
 * the model through a LinkDetector, keeping what it found in a StartWindowResult.
 * StoreStartSelection later turns the lists' current selection and that result into a
 * ModelSelection and writes the positions, and after a search the link values, into the settings.
 * The result's detectionRan and usablePorts carry the search outcome from the first call to the
 * second.
 */
#include "app/StartWindowSteps.h"

#include "app/AppContext.h"
#include "catalog/Catalog.h"
#include "link/CommSettings.h"
#include "link/PortDiscovery.h"
#include "settings/IniFile.h"

namespace tarvel {

namespace {

// Keeps a stored index only if it fits the list: value 5 with count 3 gives def.
int indexOrDefault(int value, int count, int def)
{
    return value >= 0 && value < count ? value : def;
}

} // namespace

StartWindowResult PrepareStartWindow(AppContext& ctx, CommLink& link, StartSelection& lists, const Catalog& catalog,
                                     const DeviceLister& listDevices, const std::atomic<bool>* cancel)
{
    StartWindowResult r;
    const IniFile& settings = ctx.settings;
    const QString def = QStringLiteral("Default"), options = QStringLiteral("Options");
    const int langNo = settings.readInteger(def, QStringLiteral("LangNo"), 0);
    const int invType = settings.readInteger(def, QStringLiteral("InvType"), kNotChosen);
    const int invForm = settings.readInteger(def, QStringLiteral("InvForm"), kNotChosen);
    const int invCpu = settings.readInteger(def, QStringLiteral("InvCpu"), kNotChosen);
    const int checkLang = settings.readInteger(options, QStringLiteral("CheckLang"), kNotChosen);
    const int checkInv = settings.readInteger(options, QStringLiteral("CheckInv"), kNotChosen);

    const QString general = QStringLiteral("General");
    const QString noPortText =
        ctx.language.readString(general, QStringLiteral("Message3"), QStringLiteral("Usable serial port is not found."));
    const QString noPortCaption = ctx.language.readString(general, QStringLiteral("Message1"), QStringLiteral("Confirmation"));

    r.languages = ctx.languages();
    // The stored language counts only when CheckLang is 1; otherwise, or when it is past the end
    // of the list (4 with three languages), the first language is chosen.
    r.languageIndex = checkLang == 1 && langNo != kNotChosen ? indexOrDefault(langNo, int(r.languages.size()), 0) : 0;

    // With CheckInv 1 and all three positions stored, the stored model is selected and no port is
    // opened; detectionRan stays false, so StoreStartSelection writes no link settings.
    if (checkInv == 1 && invType != kNotChosen && invForm != kNotChosen && invCpu != kNotChosen) {
        lists.select(invType, invCpu, invForm);
        return r;
    }

    r.detectionRan = true;
    // The port entries are rebuilt before each search, from listDevices when it is set, else from
    // this machine's serial devices.
    link.setPortDevices(MapPortEntries(settings, listDevices ? listDevices() : availableSerialDevices()));
    LinkDetector detector(link, lists, catalog);
    detector.setCancelFlag(cancel);
    r.usablePorts = detector.ListPorts(ctx.prompter(), noPortText, noPortCaption);
    IdentifiedModel model;
    // Without a usable port no search runs and an empty LinkSearchResult goes on.
    const LinkSearchResult search = r.usablePorts.isEmpty()
        ? LinkSearchResult{}
        : detector.SearchLink(ReadStartLink(settings), r.usablePorts);
    if (search.cancelled) {
        // The stored choice, and no link settings written: nothing was found.
        r.detectionRan = false;
        link.closePort();
        // Each position missing from the settings becomes 0.
        lists.select(invType == kNotChosen ? 0 : invType, invCpu == kNotChosen ? 0 : invCpu,
                     invForm == kNotChosen ? 0 : invForm);
        return r;
    }
    if (search.found()) {
        r.foundPort = search.portIndex;
        r.baudIndex = search.baudIndex;
        r.parityIndex = search.parityIndex;
        r.protocol = search.protocol;
        // If the port that answered cannot be opened again, the first entry of each list is
        // selected; the link values found stay in r.
        if (!detector.OpenDetectPort(r.usablePorts.at(r.foundPort), r.baudIndex, r.parityIndex)) {
            lists.select(0, 0, 0);
            return r;
        }
        model = detector.IdentifyConnectedModel(r.protocol);
    }
    // When nothing was found, model keeps its default-constructed indexes.
    lists.select(model.typeIndex, model.cpuIndex, model.capacityIndex);
    return r;
}
ModelSelection StoreStartSelection(AppContext& ctx, const StartSelection& lists, const StartWindowResult& result)
{
    ModelSelection s;
    s.languageIndex = result.languageIndex;
    s.language = result.languages.value(result.languageIndex);
    s.typeIndex = lists.typeIndex();
    s.type = lists.typeName();
    s.capacityIndex = lists.capacityIndex();
    s.capacity = lists.capacityName();
    s.cpuIndex = lists.cpuIndex();
    s.cpu = lists.cpuName();
    s.cpuNumber = lists.cpuNumber();
    ctx.applySelection(s);

    const QString def = QStringLiteral("Default");
    ctx.settings.writeInteger(def, QStringLiteral("LangNo"), s.languageIndex);
    ctx.settings.writeInteger(def, QStringLiteral("InvType"), s.typeIndex);
    ctx.settings.writeInteger(def, QStringLiteral("InvForm"), s.capacityIndex);
    ctx.settings.writeInteger(def, QStringLiteral("InvCpu"), s.cpuIndex);

    // Link settings are written only after a search that had ports to try; a foundPort outside the
    // list falls back to the first usable port, with the baud, parity and protocol values r holds.
    if (result.detectionRan && !result.usablePorts.isEmpty()) {
        const bool found = result.foundPort >= 0 && result.foundPort < result.usablePorts.size();
        const QString port = result.usablePorts.at(found ? result.foundPort : 0);
        WriteStartLink(ctx.settings, {ComPortIndex(port), result.baudIndex, result.parityIndex, result.protocol});
    }
    return s;
}
} // namespace tarvel
