#pragma once

#include <QString>

namespace tarvel {

struct FolderMemory;

// What "Save As" writes, by the name's extension.
// Vector: the chart as a scalable picture (SVG: no maintained library draws a
// Windows metafile from our painter).
enum class MonitorFileKind { Monitor, Csv, Bitmap, Jpeg, Vector };

// The type pre-selected in the Save As dialog from the remembered name:
// ".SVG" 5, ".JPG" 4, ".BMP" 3, ".CSV" 2, anything else 1.
int MonitorSaveTypeIndex(const QString& rememberedName);
// A name without one of the five extensions gets the chosen type's.
QString ApplyMonitorSaveExtension(const QString& name, int typeIndex);
MonitorFileKind MonitorFileKindOf(const QString& name);

// Save As in continuous mode offers pictures only: ".SVG" 3, ".JPG" 2, else 1.
int ContinuousPictureTypeIndex(const QString& rememberedName);
QString ApplyContinuousPictureExtension(const QString& name, int typeIndex);

// The continuous log always ends in ".csv".
QString ContinuousLogFileName(const QString& name);

// Every completed monitor file dialog moves the folder and name memory.
void RememberMonitorFile(FolderMemory& folders, const QString& path);

} // namespace tarvel
