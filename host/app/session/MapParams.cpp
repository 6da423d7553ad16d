#include "host/app/session/MapParams.h"

#include <stdexcept>

#include "host/text/Utf8.h"

std::optional<ParamID> FindParamByName(IParamBlock2& block, const MCHAR* name) {
    ParamBlockDesc2* desc = block.GetDesc();
    const int index = desc ? desc->NameToIndex(name) : -1;
    if (index < 0) {
        return std::nullopt;
    }
    return desc->IndextoID(index);
}

ParamID ParamByName(IParamBlock2& block, const MCHAR* name) {
    const std::optional<ParamID> id = FindParamByName(block, name);
    if (!id) {
        throw std::runtime_error("the map's block has no parameter \"" + ToUtf8(name) + "\"");
    }
    return *id;
}

IParamBlock2& MainBlock(Texmap& map) {
    IParamBlock2* block = map.NumParamBlocks() > 0 ? map.GetParamBlock(0) : nullptr;
    if (!block) {
        throw std::runtime_error("the map \"" + ToUtf8(map.GetName().data()) +
                                 "\" has no parameter block");
    }
    return *block;
}
