#pragma once
// The stage construct: makes the stage's singletons in a fixed order and destroys them in another.

#include "framework/common/singleton.h"

namespace Framework::DollStage {

class IConstruct : public Framework::Common::Singleton<IConstruct> {
public:
    virtual ~IConstruct() = default;
};

namespace Construct {

// Makes the stage's singletons, one step each. The construct asks for a singleton only while its
// instance is absent; the new object registers itself as the instance. A step whose component
// the program does not have makes nothing, and the stage goes on without it.
class Parts {
public:
    virtual ~Parts() = default;
    // Effects.
    virtual void CreateEffectFactory();
    virtual void CreateEffectHandler();
    virtual void CreateEffectReference();
    virtual void CreateEffectUnitFactory();
    // Dolls.
    virtual void CreateAnimDescFactory();
    virtual void CreateDollFactory();
    virtual void CreateDollHandler();
    virtual void CreateDollReference();
    virtual void CreateLinkedBodyConstruct();
    virtual void CreatePanelUnitFactory();
    // Environment, mouse and camera (the construct initialises what it made).
    virtual void CreateEnvironment();
    virtual void CreateMouse();
    virtual void CreateCamera();
    // Images, then the animation cache.
    virtual void CreateImageString();
    virtual void CreateImageTable();
    virtual void CreateAnimCache();
};

class Provider final : public IConstruct {
public:
    // Makes the singletons through the parts (not owned; null: the program's own) in this order:
    // effect factory, handler, reference and unit factory; animation-description factory, doll
    // factory, handler and registry, linked-body construct, panel-unit factory; the environment
    // (initialised); the mouse, then the camera (each initialised); the image-string table, then
    // the image table; the animation cache. Then becomes the construct instance.
    explicit Provider(Parts* parts = nullptr);
    // Clears the instance first, then deletes what exists of: the animation cache; the
    // environment; the effect reference, unit factory, factory and handler; the linked-body
    // construct, doll registry, handler and factory, animation-description factory and panel-unit
    // factory; the mouse, then the camera; the image table, then the image-string table.
    ~Provider() override;
};

} // namespace Construct

} // namespace Framework::DollStage
