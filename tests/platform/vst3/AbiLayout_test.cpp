// The bytes that cross the module boundary: identifiers, record layouts,
// result codes and vtable slots. A host built against the format's own
// declarations reads exactly these, so every number here is fixed.

#include "platform/vst3/abi/AudioProcessor.h"
#include "platform/vst3/abi/Component.h"
#include "platform/vst3/abi/EditController.h"
#include "platform/vst3/abi/FUnknown.h"
#include "platform/vst3/abi/HostApplication.h"
#include "platform/vst3/abi/OffscreenEditor.h"
#include "platform/vst3/abi/PlugView.h"
#include "platform/vst3/abi/PluginFactory.h"
#include "platform/vst3/abi/RunLoop.h"
#include "platform/vst3/abi/Stream.h"
#include "platform/vst3/abi/UnitInfo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

using namespace vst3;

namespace {

// Writes the 16 bytes of an identifier in memory order as upper-case pairs with single spaces, the
// same form as the expected texts, so that a mismatch can be read byte by byte in the test output.
std::string Hex(const char* bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // char may be signed: without the cast, 0xE8 would be negative and so would the index into
        // digits. As unsigned it splits into 14 and 8, which gives "E8".
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Holds one identifier with both of its possible byte orders. A build checks just one of the two
// texts, the one for its platform.
struct UidCase {
    const char* name;
    Uid uid;
    const char* plainOrder; // words big-endian, one after the other
    const char* comOrder;   // as a COM GUID in memory
};

// In the COM order the first word is reversed as four bytes and the second as two separate 16-bit
// halves, while the last eight bytes stay as they are. For IComponent, E8 31 FF 31 becomes 31 FF
// 31 E8, and F2 D5 43 01 becomes D5 F2 01 43. FUnknown reads the same both ways because its first
// eight bytes are zero.
const UidCase kUidCases[] = {
    {"FUnknown", FUnknown::iid, "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46",
     "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46"},
    {"IComponent", IComponent::iid, "E8 31 FF 31 F2 D5 43 01 92 8E BB EE 25 69 78 02",
     "31 FF 31 E8 D5 F2 01 43 92 8E BB EE 25 69 78 02"},
    {"IAudioProcessor", IAudioProcessor::iid, "42 04 3F 99 B7 DA 45 3C A5 69 E7 9D 9A AE C3 3D",
     "99 3F 04 42 DA B7 3C 45 A5 69 E7 9D 9A AE C3 3D"},
    {"IEditController", IEditController::iid, "DC D7 BB E3 77 42 44 8D A8 74 AA CC 97 9C 75 9E",
     "E3 BB D7 DC 42 77 8D 44 A8 74 AA CC 97 9C 75 9E"},
    {"IProcessContextRequirements", IProcessContextRequirements::iid,
     "2A 65 43 03 EF 76 4E 3D 95 B5 FE 83 73 0E F6 D0",
     "03 43 65 2A 76 EF 3D 4E 95 B5 FE 83 73 0E F6 D0"},
    // The plug-in's class: two fixed words, then the maker and plug-in codes.
    {"Orvat class", Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, FourCC("Bn42"), FourCC("Orva")),
     "F2 AE E7 0D 00 DE 4F 4E 42 6E 34 32 4F 72 76 61",
     "0D E7 AE F2 DE 00 4E 4F 42 6E 34 32 4F 72 76 61"},
};

} // namespace

TEST(Vst3Abi, IdentifierBytesFollowThePlatformRule) {
    for (const UidCase& c : kUidCases) {
        const char* expected = ORVAT_VST3_COM_COMPATIBLE ? c.comOrder : c.plainOrder;
        EXPECT_EQ(Hex(c.uid.bytes), expected) << c.name;
        // Matches takes the raw 16 bytes, the form in which an identifier arrives across the
        // module boundary.
        EXPECT_TRUE(c.uid.Matches(c.uid.bytes)) << c.name;
    }
    // The first character goes into the highest byte: 'B' is 0x42, 'n' 0x6E, '4' 0x34 and '2'
    // 0x32. This is why the codes appear as readable text, in order, at the end of the class
    // identifier.
    EXPECT_EQ(FourCC("Bn42"), 0x426E3432u);
    EXPECT_EQ(FourCC("Orva"), 0x4F727661u);
    EXPECT_FALSE(IComponent::iid == IEditController::iid);
}

// queryInterface finds an interface by its identifier alone. If two were equal, a caller could
// receive a pointer to the wrong vtable and call unrelated methods through it.
TEST(Vst3Abi, InterfaceIdentifiersAreDistinct) {
    const Uid all[] = {FUnknown::iid,          IPluginBase::iid,
                       IPluginFactory::iid,    IPluginFactory2::iid,
                       IPluginFactory3::iid,   IComponent::iid,
                       IAudioProcessor::iid,   IEditController::iid,
                       IComponentHandler::iid, IUnitInfo::iid,
                       IBStream::iid,          IParameterChanges::iid,
                       IParamValueQueue::iid,  IPlugView::iid,
                       IPlugFrame::iid,        IRunLoop::iid,
                       ITimerHandler::iid,     IEventHandler::iid,
                       IHostApplication::iid,  IProcessContextRequirements::iid};
    // Starting j after i compares each pair once and never an entry with itself; 20 entries make
    // 190 pairs.
    for (std::size_t i = 0; i < std::size(all); ++i)
        for (std::size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_FALSE(all[i] == all[j]) << i << " and " << j;
}

TEST(Vst3Abi, ResultCodesFollowThePlatformRule) {
    EXPECT_EQ(kResultOk, 0);
    // True and Ok are the same number, so a comparison with either accepts both. False is 1 under
    // both platform rules.
    EXPECT_EQ(kResultTrue, kResultOk);
    EXPECT_EQ(kResultFalse, 1);
#if ORVAT_VST3_COM_COMPATIBLE
    // These are the standard COM HRESULT values. Their top bit is set, so as signed 32-bit results
    // they are negative; the cast allows a comparison with the usual hexadecimal form.
    EXPECT_EQ(static_cast<uint32>(kNoInterface), 0x80004002u);
    EXPECT_EQ(static_cast<uint32>(kInvalidArgument), 0x80070057u);
    EXPECT_EQ(static_cast<uint32>(kNotImplemented), 0x80004001u);
    EXPECT_EQ(static_cast<uint32>(kInternalError), 0x80004005u);
    EXPECT_EQ(static_cast<uint32>(kNotInitialized), 0x8000FFFFu);
    EXPECT_EQ(static_cast<uint32>(kOutOfMemory), 0x8007000Eu);
#else
    // Outside COM the codes are small numbers, and kNoInterface is the one below zero. Code that
    // tests a result must therefore use the names: a check for "less than zero" would miss the
    // other errors here.
    EXPECT_EQ(kNoInterface, -1);
    EXPECT_EQ(kInvalidArgument, 2);
    EXPECT_EQ(kNotImplemented, 3);
    EXPECT_EQ(kInternalError, 4);
    EXPECT_EQ(kNotInitialized, 5);
    EXPECT_EQ(kOutOfMemory, 6);
#endif
}

// Both sides of the boundary read these records straight from memory. A field that is added,
// resized, reordered or packed differently moves the ones after it, and the other side would then
// read wrong data without any error from the compiler.
TEST(Vst3Abi, RecordFieldOffsets) {
    struct Case {
        const char* field;
        std::size_t offset;
        std::size_t expected;
    };
    // The distance between neighbours shows the size of a field. In PClassInfo2 the name runs from
    // 52 to 116, 64 bytes; in PClassInfoW it runs from 52 to 180, 128 bytes, as its 64 characters
    // take two bytes each. subCategories takes 128 bytes in both. In ProcessData, inputs and
    // outputs lie 8 apart, so the table holds for 64-bit pointers. numOutputs at 16 is followed by
    // inputs at 24: four bytes of padding align the pointer.
    const Case cases[] = {
        {"PFactoryInfo.url", offsetof(PFactoryInfo, url), 64},
        {"PFactoryInfo.email", offsetof(PFactoryInfo, email), 320},
        {"PFactoryInfo.flags", offsetof(PFactoryInfo, flags), 448},
        {"PClassInfo.cardinality", offsetof(PClassInfo, cardinality), 16},
        {"PClassInfo.name", offsetof(PClassInfo, name), 52},
        {"PClassInfo2.classFlags", offsetof(PClassInfo2, classFlags), 116},
        {"PClassInfo2.subCategories", offsetof(PClassInfo2, subCategories), 120},
        {"PClassInfo2.vendor", offsetof(PClassInfo2, vendor), 248},
        {"PClassInfo2.version", offsetof(PClassInfo2, version), 312},
        {"PClassInfo2.sdkVersion", offsetof(PClassInfo2, sdkVersion), 376},
        {"PClassInfoW.name", offsetof(PClassInfoW, name), 52},
        {"PClassInfoW.classFlags", offsetof(PClassInfoW, classFlags), 180},
        {"PClassInfoW.subCategories", offsetof(PClassInfoW, subCategories), 184},
        {"PClassInfoW.vendor", offsetof(PClassInfoW, vendor), 312},
        {"PClassInfoW.version", offsetof(PClassInfoW, version), 440},
        {"PClassInfoW.sdkVersion", offsetof(PClassInfoW, sdkVersion), 568},
        {"BusInfo.name", offsetof(BusInfo, name), 12},
        {"BusInfo.busType", offsetof(BusInfo, busType), 268},
        {"BusInfo.flags", offsetof(BusInfo, flags), 272},
        {"RoutingInfo.channel", offsetof(RoutingInfo, channel), 8},
        {"ProcessSetup.maxSamplesPerBlock", offsetof(ProcessSetup, maxSamplesPerBlock), 8},
        {"ProcessSetup.sampleRate", offsetof(ProcessSetup, sampleRate), 16},
        {"AudioBusBuffers.silenceFlags", offsetof(AudioBusBuffers, silenceFlags), 8},
        {"AudioBusBuffers.channelBuffers32", offsetof(AudioBusBuffers, channelBuffers32), 16},
        {"ProcessData.numSamples", offsetof(ProcessData, numSamples), 8},
        {"ProcessData.numOutputs", offsetof(ProcessData, numOutputs), 16},
        {"ProcessData.inputs", offsetof(ProcessData, inputs), 24},
        {"ProcessData.outputs", offsetof(ProcessData, outputs), 32},
        {"ProcessData.inputParameterChanges", offsetof(ProcessData, inputParameterChanges), 40},
        {"ProcessData.outputParameterChanges", offsetof(ProcessData, outputParameterChanges), 48},
        {"ProcessData.inputEvents", offsetof(ProcessData, inputEvents), 56},
        {"ProcessData.processContext", offsetof(ProcessData, processContext), 72},
        {"ParameterInfo.title", offsetof(ParameterInfo, title), 4},
        {"ParameterInfo.shortTitle", offsetof(ParameterInfo, shortTitle), 260},
        {"ParameterInfo.units", offsetof(ParameterInfo, units), 516},
        {"ParameterInfo.stepCount", offsetof(ParameterInfo, stepCount), 772},
        {"ParameterInfo.defaultNormalizedValue", offsetof(ParameterInfo, defaultNormalizedValue),
         776},
        {"ParameterInfo.unitId", offsetof(ParameterInfo, unitId), 784},
        {"ParameterInfo.flags", offsetof(ParameterInfo, flags), 788},
        {"UnitInfo.name", offsetof(UnitInfo, name), 8},
        {"UnitInfo.programListId", offsetof(UnitInfo, programListId), 264},
        {"ProgramListInfo.programCount", offsetof(ProgramListInfo, programCount), 260},
        {"ViewRect.bottom", offsetof(ViewRect, bottom), 12},
    };
    // The field name is printed with a mismatch. When several fields of one record fail, the one
    // with the lowest offset is the place to look first, since a shift there carries on to those
    // behind it.
    for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected) << c.field;
}

TEST(Vst3Abi, FlagsAndEnumerations) {
    EXPECT_EQ(PFactoryInfo::kUnicode, 16);
    EXPECT_EQ(kSimpleModeSupported, 2u);
    EXPECT_EQ(ParameterInfo::kCanAutomate, 1);
    // Flags are single bits meant to be combined: kCanAutomate is bit 0 and kIsBypass is bit 16,
    // so one parameter can carry both.
    EXPECT_EQ(ParameterInfo::kIsBypass, 0x10000);
    EXPECT_EQ(BusInfo::kDefaultActive, 1u);
    // An arrangement is a set of bits, one for each speaker. Mono is bit 19 alone and stereo is
    // bits 0 and 1, so the channel count is the number of bits set and not the size of the value.
    EXPECT_EQ(SpeakerArr::kMono, 0x80000u);
    EXPECT_EQ(SpeakerArr::kStereo, 3u);
    EXPECT_EQ(SpeakerArr::ChannelCount(SpeakerArr::kMono), 1);
    EXPECT_EQ(SpeakerArr::ChannelCount(SpeakerArr::kStereo), 2);
    EXPECT_EQ(kParamValuesChanged, 4);
    // The largest signed 32-bit number.
    EXPECT_EQ(kManyInstances, 0x7FFFFFFF);
}

// Vtable slots, read from pointers to virtual members. Under the Itanium C++
// ABI (GCC and Clang, on Linux and with mingw-w64) such a pointer holds
// 1 + the slot's byte offset in the vtable.
#if !defined(_MSC_VER)
namespace {

// Gets the slot from the pointer's stored form without calling the method or needing an object.
// With 8-byte pointers, slot 3 lies at byte 24 and is stored as 25, and (25 - 1) / 8 gives 3
// again. Returns -1 for a member that is not virtual.
template <typename M> long SlotOf(M member) {
    // The two words of a member pointer in this ABI: the function address or encoded vtable
    // offset, then the adjustment of the object pointer. Only the first is used here.
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    // Stops the build where member pointers have another size, since the copy below would then
    // read or fill the wrong number of bytes.
    static_assert(sizeof(M) == sizeof(Rep));
    // The language has no cast from a member pointer to an integer; copying the bytes reads its
    // content without breaking the aliasing rules.
    std::memcpy(&rep, &member, sizeof rep);
    // A non-virtual member stores a plain function address, which is even. The -1 equals no
    // expected slot, so a method that has lost its virtual shows up as a failure.
    if ((rep.ptr & 1) == 0) return -1;
    return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}

struct SlotCase {
    const char* method;
    long slot;
    long expected;
};

// Builds the text and the member pointer from the same two names, so they cannot drift apart:
// ORVAT_SLOT(IBStream, read, 3) becomes "IBStream::read", SlotOf(&IBStream::read), 3. The method
// must not be overloaded, or &I::m would be ambiguous for the template.
#define ORVAT_SLOT(I, m, n)                                                                        \
    { #I "::" #m, SlotOf(&I::m), n }

// Slots 0 to 2 belong to FUnknown, so interfaces directly on it begin at 3. IComponent and
// IEditController begin at 5, after initialize and terminate of IPluginBase. The factory versions
// continue one another: 3 to 6, then 7, then 8 and 9. Callers use the slot and not the name, so a
// method inserted or moved in a declaration sends calls to its neighbours, even though everything
// still compiles.
const SlotCase kSlotCases[] = {
    ORVAT_SLOT(FUnknown, queryInterface, 0),
    ORVAT_SLOT(FUnknown, addRef, 1),
    ORVAT_SLOT(FUnknown, release, 2),
    ORVAT_SLOT(IPluginBase, initialize, 3),
    ORVAT_SLOT(IPluginBase, terminate, 4),
    ORVAT_SLOT(IPluginFactory, getFactoryInfo, 3),
    ORVAT_SLOT(IPluginFactory, countClasses, 4),
    ORVAT_SLOT(IPluginFactory, getClassInfo, 5),
    ORVAT_SLOT(IPluginFactory, createInstance, 6),
    ORVAT_SLOT(IPluginFactory2, getClassInfo2, 7),
    ORVAT_SLOT(IPluginFactory3, getClassInfoUnicode, 8),
    ORVAT_SLOT(IPluginFactory3, setHostContext, 9),
    ORVAT_SLOT(IComponent, getControllerClassId, 5),
    ORVAT_SLOT(IComponent, setIoMode, 6),
    ORVAT_SLOT(IComponent, getBusCount, 7),
    ORVAT_SLOT(IComponent, getBusInfo, 8),
    ORVAT_SLOT(IComponent, getRoutingInfo, 9),
    ORVAT_SLOT(IComponent, activateBus, 10),
    ORVAT_SLOT(IComponent, setActive, 11),
    ORVAT_SLOT(IComponent, setState, 12),
    ORVAT_SLOT(IComponent, getState, 13),
    ORVAT_SLOT(IAudioProcessor, setBusArrangements, 3),
    ORVAT_SLOT(IAudioProcessor, getBusArrangement, 4),
    ORVAT_SLOT(IAudioProcessor, canProcessSampleSize, 5),
    ORVAT_SLOT(IAudioProcessor, getLatencySamples, 6),
    ORVAT_SLOT(IAudioProcessor, setupProcessing, 7),
    ORVAT_SLOT(IAudioProcessor, setProcessing, 8),
    ORVAT_SLOT(IAudioProcessor, process, 9),
    ORVAT_SLOT(IAudioProcessor, getTailSamples, 10),
    ORVAT_SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
    ORVAT_SLOT(IEditController, setComponentState, 5),
    ORVAT_SLOT(IEditController, setState, 6),
    ORVAT_SLOT(IEditController, getState, 7),
    ORVAT_SLOT(IEditController, getParameterCount, 8),
    ORVAT_SLOT(IEditController, getParameterInfo, 9),
    ORVAT_SLOT(IEditController, getParamStringByValue, 10),
    ORVAT_SLOT(IEditController, getParamValueByString, 11),
    ORVAT_SLOT(IEditController, normalizedParamToPlain, 12),
    ORVAT_SLOT(IEditController, plainParamToNormalized, 13),
    ORVAT_SLOT(IEditController, getParamNormalized, 14),
    ORVAT_SLOT(IEditController, setParamNormalized, 15),
    ORVAT_SLOT(IEditController, setComponentHandler, 16),
    ORVAT_SLOT(IEditController, createView, 17),
    ORVAT_SLOT(IComponentHandler, beginEdit, 3),
    ORVAT_SLOT(IComponentHandler, performEdit, 4),
    ORVAT_SLOT(IComponentHandler, endEdit, 5),
    ORVAT_SLOT(IComponentHandler, restartComponent, 6),
    ORVAT_SLOT(IUnitInfo, getUnitCount, 3),
    ORVAT_SLOT(IUnitInfo, getUnitInfo, 4),
    ORVAT_SLOT(IUnitInfo, getProgramListCount, 5),
    ORVAT_SLOT(IUnitInfo, getProgramListInfo, 6),
    ORVAT_SLOT(IUnitInfo, getProgramName, 7),
    ORVAT_SLOT(IUnitInfo, getProgramInfo, 8),
    ORVAT_SLOT(IUnitInfo, hasProgramPitchNames, 9),
    ORVAT_SLOT(IUnitInfo, getProgramPitchName, 10),
    ORVAT_SLOT(IUnitInfo, getSelectedUnit, 11),
    ORVAT_SLOT(IUnitInfo, selectUnit, 12),
    ORVAT_SLOT(IUnitInfo, getUnitByBus, 13),
    ORVAT_SLOT(IUnitInfo, setUnitProgramData, 14),
    ORVAT_SLOT(IBStream, read, 3),
    ORVAT_SLOT(IBStream, write, 4),
    ORVAT_SLOT(IBStream, seek, 5),
    ORVAT_SLOT(IBStream, tell, 6),
    ORVAT_SLOT(IParameterChanges, getParameterCount, 3),
    ORVAT_SLOT(IParameterChanges, getParameterData, 4),
    ORVAT_SLOT(IParameterChanges, addParameterData, 5),
    ORVAT_SLOT(IParamValueQueue, getParameterId, 3),
    ORVAT_SLOT(IParamValueQueue, getPointCount, 4),
    ORVAT_SLOT(IParamValueQueue, getPoint, 5),
    ORVAT_SLOT(IParamValueQueue, addPoint, 6),
    ORVAT_SLOT(IPlugView, isPlatformTypeSupported, 3),
    ORVAT_SLOT(IPlugView, attached, 4),
    ORVAT_SLOT(IPlugView, removed, 5),
    ORVAT_SLOT(IPlugView, onWheel, 6),
    ORVAT_SLOT(IPlugView, onKeyDown, 7),
    ORVAT_SLOT(IPlugView, onKeyUp, 8),
    ORVAT_SLOT(IPlugView, getSize, 9),
    ORVAT_SLOT(IPlugView, onSize, 10),
    ORVAT_SLOT(IPlugView, onFocus, 11),
    ORVAT_SLOT(IPlugView, setFrame, 12),
    ORVAT_SLOT(IPlugView, canResize, 13),
    ORVAT_SLOT(IPlugView, checkSizeConstraint, 14),
    ORVAT_SLOT(IOffscreenEditor, openOffscreen, 3),
    ORVAT_SLOT(IOffscreenEditor, runFrame, 4),
    ORVAT_SLOT(IOffscreenEditor, runIdle, 5),
    ORVAT_SLOT(IOffscreenEditor, mouseDown, 6),
    ORVAT_SLOT(IOffscreenEditor, mouseUp, 7),
    ORVAT_SLOT(IOffscreenEditor, mouseMove, 8),
    ORVAT_SLOT(IOffscreenEditor, getImage, 9),
    ORVAT_SLOT(IOffscreenEditor, closeOffscreen, 10),
    ORVAT_SLOT(IPlugFrame, resizeView, 3),
    ORVAT_SLOT(IRunLoop, registerEventHandler, 3),
    ORVAT_SLOT(IRunLoop, unregisterEventHandler, 4),
    ORVAT_SLOT(IRunLoop, registerTimer, 5),
    ORVAT_SLOT(IRunLoop, unregisterTimer, 6),
    ORVAT_SLOT(ITimerHandler, onTimer, 3),
    ORVAT_SLOT(IEventHandler, onFDIsSet, 3),
    ORVAT_SLOT(IHostApplication, getName, 3),
    ORVAT_SLOT(IHostApplication, createInstance, 4),
};

#undef ORVAT_SLOT

} // namespace

TEST(Vst3Abi, EveryMethodSitsInItsDocumentedVtableSlot) {
    for (const SlotCase& c : kSlotCases) EXPECT_EQ(c.slot, c.expected) << c.method;
}

// Ties each kMethodCount to the real vtable. The count includes inherited methods: tell is in slot
// 6 of IBStream, so its count must be 7, with the three of FUnknown among them.
TEST(Vst3Abi, MethodCountsMatchTheLastSlot) {
    struct Case {
        const char* name;
        int count;
        long lastSlot;
    };
    // Each row has to name the last method declared. A method appended to an interface needs its
    // row changed together with kMethodCount, or the two sides no longer agree.
    const Case cases[] = {
        {"IPluginBase", IPluginBase::kMethodCount, SlotOf(&IPluginBase::terminate)},
        {"IPluginFactory3", IPluginFactory3::kMethodCount,
         SlotOf(&IPluginFactory3::setHostContext)},
        {"IComponent", IComponent::kMethodCount, SlotOf(&IComponent::getState)},
        {"IAudioProcessor", IAudioProcessor::kMethodCount,
         SlotOf(&IAudioProcessor::getTailSamples)},
        {"IProcessContextRequirements", IProcessContextRequirements::kMethodCount,
         SlotOf(&IProcessContextRequirements::getProcessContextRequirements)},
        {"IEditController", IEditController::kMethodCount, SlotOf(&IEditController::createView)},
        {"IUnitInfo", IUnitInfo::kMethodCount, SlotOf(&IUnitInfo::setUnitProgramData)},
        {"IPlugView", IPlugView::kMethodCount, SlotOf(&IPlugView::checkSizeConstraint)},
        {"IOffscreenEditor", IOffscreenEditor::kMethodCount,
         SlotOf(&IOffscreenEditor::closeOffscreen)},
        {"IRunLoop", IRunLoop::kMethodCount, SlotOf(&IRunLoop::unregisterTimer)},
        {"IBStream", IBStream::kMethodCount, SlotOf(&IBStream::tell)},
    };
    // Slots count from 0, hence the + 1. A last method that is not virtual gives -1 and so an
    // expected count of 0, which fails too.
    for (const Case& c : cases) EXPECT_EQ(c.count, c.lastSlot + 1) << c.name;
}
#endif
