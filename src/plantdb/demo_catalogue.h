#pragma once

// The demo plant's fixed catalogue: cuts, packs, product families and raw materials, the same
// for every seed and scale.
#include <vector>

namespace norva::plantdb::demo {

struct Cut {
    const char* name;
    double pieceKg;
};

struct FamilyDef {
    int code;
    const char* name;
    bool active;
    const char* of;  // "DO DIANTEIRO": completes group and by-product names
    int base;        // parent code of the family's cut groups
    const char* firstName;
    const std::vector<Cut>* firstCuts;
    const std::vector<const char*>* firstPacks;
    double firstTarget, firstReprocess;
    bool firstIsExport;
    const char* secondName;  // null: no second cut group
    const std::vector<Cut>* secondCuts;
    const std::vector<const char*>* secondPacks;
    double secondTarget, secondReprocess;
    const char* industrialSuffix;  // null: no industrial group
    double industrialTarget, industrialReprocess;
    const char* byproductName;  // the stock-measured group
    double byproductTarget;
    int movement;
    double standardTarget;  // 0: no standard-yield group
    double lossTarget;
};

enum class RawKind { Slaughter, Cow, Buffalo, ThirdParty, Damaged, Reprocess, Trimmings };

struct RawDef {
    const char* name;
    int rawGroup;  // index into kRawGroups, -1: none
    int family;    // family code
    double mean, sd, lo, hi;
    RawKind kind;
};

extern const std::vector<Cut> kIndustrialCuts;
extern const std::vector<Cut> kBlockCuts;
extern const std::vector<const char*> kIndustrialPacks;
extern const std::vector<FamilyDef> kFamilies;
extern const std::vector<const char*> kRawGroups;
extern const std::vector<RawDef> kRaws;

}  // namespace norva::plantdb::demo
