#pragma once
// A fixture that loads sample files of the binary data formats through the data factory and saves
// them back.

#include <cstdint>
#include <memory>
#include <string>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "platform_fixture.h"
#include "tools/writers/sample_file.h"

class FormatTest : public PlatformTest {
protected:
    // The object of class T loaded from the bytes through the factory; null when the load failed.
    template <typename T>
    std::unique_ptr<T> Load(const std::string& bytes)
    {
        std::unique_ptr<Framework::DriverKernel::IData> data =
            Framework::DriverKernel::Data::Loader::CreateData(T().GetType(), bytes.data(),
                                                              static_cast<std::uint32_t>(bytes.size()));
        return std::unique_ptr<T>(static_cast<T*>(data.release()));
    }

    // What the object saves; "(refused)" when its Save refused.
    static std::string Saved(const Framework::DriverKernel::IData& data)
    {
        Framework::DriverKernel::Data::Buffer buffer(100000);
        if (!data.Save(buffer))
            return "(refused)";
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }

    // Every proper prefix of a whole file fails to load.
    template <typename T>
    void ExpectEveryCutFails(const std::string& bytes)
    {
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_EQ(Load<T>(bytes.substr(0, size)), nullptr);
        }
    }

    Framework::DriverKernel::Data::Factory::FactoryImpl factory;
};
