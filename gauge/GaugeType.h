#pragma once
// The four gauge types, in the order the write dialog lists them, and what each one decides:
// the frame layout and the addresses offered.

#include <cstdint>
#include <string>
#include <string_view>

namespace gauge {

enum class GaugeType { Orin = 0, Uzk310B204 = 1, Uzk400 = 2, Uzk310B211 = 3 };

inline constexpr GaugeType kGaugeTypes[] = {GaugeType::Orin, GaugeType::Uzk310B204,
                                            GaugeType::Uzk400, GaugeType::Uzk310B211};

enum class FrameLayout { Standard, Block };

struct AddressRange {
    int first;
    int last;
    int preselected;
};

// The type as the lists and messages name it, in the interface language.
const std::string& GaugeTypeName(GaugeType type);
// The type as marked on the device ("ОРИН", "УЗК-400", ...), whatever the language.
std::string_view GaugeTypeMarking(GaugeType type);
FrameLayout LayoutOf(GaugeType type);
AddressRange AddressesOf(GaugeType type);
bool IsUzk310(GaugeType type);

} // namespace gauge
