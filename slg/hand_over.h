#pragma once
// The one operation that gives an area to another camp: conquests of the Move phase, the story
// command CHANGEAREA and the developer window.
class TSLGWorld;
class TCamp;
class TArea;

// Every used facility of the area takes newCamp as owner and stops its upgrade; the units standing
// there lose their return area, and those of the old owner stop converting or, in production, are
// disbanded; developments at the area are cancelled (their facility is free again); then the area
// changes owner and loses its defence bonus.
void HandOverArea(TSLGWorld& world, TCamp* newCamp, TArea* area);
