/*
 * Declares the records and the method table through which a host walks the units and program
 * lists: it asks for a count, then fetches one record for each index. The declaration order of the
 * virtual methods is the binary contract, so a method that is moved, added or dropped shifts the
 * slots of those after it.
 */
#pragma once
// IUnitInfo: the tree of units that groups parameters for the host's generic
// editors and automation lists. Program lists are not offered by this binding's
// plug-ins but the methods stay in the vtable.

#include "platform/vst3/abi/EditController.h"

namespace vst3 {

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// Three 4-byte ids and 128 two-byte code units: 4 + 4 + 256 + 4 = 268, with no padding. The list
// record is 4 + 256 + 4 = 264.
static_assert(sizeof(UnitInfo) == 268);
static_assert(sizeof(ProgramListInfo) == 264);

using CString = const char8*;

struct IUnitInfo : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 12;

    // [ui thread]
    virtual int32 ORVAT_VST3_CALL getUnitCount() = 0;
    virtual tresult ORVAT_VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 ORVAT_VST3_CALL getProgramListCount() = 0;
    virtual tresult ORVAT_VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    // A String128 parameter decays to a pointer, so sizeof(name) inside an implementation gives 8
    // and not 256; the length of 128 units must be stated.
    virtual tresult ORVAT_VST3_CALL getProgramName(ProgramListID listId, int32 programIndex,
                                                   String128 name) = 0;
    virtual tresult ORVAT_VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                                   CString attributeId,
                                                   String128 attributeValue) = 0;
    virtual tresult ORVAT_VST3_CALL hasProgramPitchNames(ProgramListID listId,
                                                         int32 programIndex) = 0;
    virtual tresult ORVAT_VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                        int16 midiPitch, String128 name) = 0;
    virtual UnitID ORVAT_VST3_CALL getSelectedUnit() = 0;
    virtual tresult ORVAT_VST3_CALL selectUnit(UnitID unitId) = 0;
    virtual tresult ORVAT_VST3_CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                                 int32 channel, UnitID& unitId) = 0;
    virtual tresult ORVAT_VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                                       IBStream* data) = 0;

protected:
    // Protected and non-virtual: it adds no slot to the vtable, and delete through an IUnitInfo
    // pointer does not compile.
    ~IUnitInfo() = default;
};

} // namespace vst3
