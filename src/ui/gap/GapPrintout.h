#pragma once

// The gap calculator's printed page: the patient, the sentence of which jaw adjoins which, the
// gap and its shares, the junction depth, each side's field, SSD and jaw distance, the page
// footer and the cross-section scaled into the room left above it.

class GapValues;
class QPainter;
class QRect;
class QWidget;

// Draws the page into `g`, whose units are points, on the printable `page`. Margins are the
// preferences' (cm); the text column lies 4 points inside them.
void DrawGapSheet(QPainter &g, const QRect &page, const GapValues &gap);
// The print dialog, then the page. Nothing when cancelled.
void PrintGapSheet(const GapValues &gap, QWidget *parent);
