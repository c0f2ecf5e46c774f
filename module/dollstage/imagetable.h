#pragma once
// The interface images: the image table read from its file, and the image-string table that turns
// image names into ids.

#include "framework/common/singleton.h"

namespace Framework::DollStage {

class IImageTable : public Framework::Common::Singleton<IImageTable> {
public:
    class IImageString;

    virtual ~IImageTable() = default;
};

class IImageTable::IImageString : public Framework::Common::Singleton<IImageTable::IImageString> {
public:
    virtual ~IImageString() = default;
};

} // namespace Framework::DollStage
