/*
 * Builds the stage's singletons one step at a time and takes them down again, with each creation
 * going through a virtual Parts member so that a different maker can replace it. MakeIfAbsent runs
 * a step only while its interface has no instance, and its answer decides whether the constructor
 * calls Init. No pointers are kept here: the destructor works from the instance pointers, so it
 * also deletes singletons that existed before the constructor ran.
 */
#include "module/dollstage/construct.h"

#include "module/dollstage/animcache.h"
#include "module/dollstage/animcache/animcacheimpl.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/handler.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/construct.h"
#include "module/dollstage/doll/panel/units.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/effect/factory.h"
#include "module/dollstage/effect/handler.h"
#include "module/dollstage/effect/reference.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/environment/provider.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/stagesetting.h"
#include "module/dollstage/stagesetting/camera.h"
#include "module/dollstage/stagesetting/mouse.h"

namespace Framework::DollStage::Construct {

namespace {

Parts g_programParts;

// Runs the step when the interface has no instance; true when the step made one.
template <typename Interface>
bool MakeIfAbsent(Parts& parts, void (Parts::*step)())
{
    // An instance that is already there counts as not made, which keeps the constructor from
    // initialising it a second time.
    if (Interface::ms_pInstance != nullptr)
        return false;
    (parts.*step)();
    // The instance is read again because a step may make nothing; the answer is then false and the
    // caller does not call Init through a null pointer.
    return Interface::ms_pInstance != nullptr;
}

} // namespace

// The components that the program does not have yet make nothing.
void Parts::CreateEffectFactory() { new Effect::Factory(); }
// The pointer from new is not kept in these steps: the object registers itself as its interface's
// instance, and the provider's destructor finds it there.
void Parts::CreateEffectHandler() { new Effect::Handler(); }
void Parts::CreateEffectReference() { new Effect::Reference(); }
void Parts::CreateEffectUnitFactory() { new Effect::Unit::Factory(); }
void Parts::CreatePanelUnitFactory() { new Doll::Panel::Factory(); }
void Parts::CreateEnvironment() { new Environment::Provider(); }
void Parts::CreateAnimDescFactory() { new Doll::Linked::AnimDesc::Factory(); }
void Parts::CreateDollFactory() { new Doll::Factory::Provider(); }
void Parts::CreateDollHandler() { new Doll::Handler::Provider(); }
void Parts::CreateDollReference() { new Doll::Reference::Provider(); }
void Parts::CreateLinkedBodyConstruct() { new Doll::Linked::Construct(); }
void Parts::CreateMouse() { new StageSetting::Mouse(); }
void Parts::CreateCamera() { new StageSetting::Camera(); }
void Parts::CreateImageString() { new ImageTable::ImageString(); }
void Parts::CreateImageTable() { new ImageTable::Provider(); }
// The cache starts switched off and nothing here enables it, so it stores nothing until
// SetEnabled(true) is called.
void Parts::CreateAnimCache() { new AnimCache::AnimCacheImpl(); }

Provider::Provider(Parts* parts)
{
    // The maker is used only during construction; the destructor does not need it, so it may go
    // once the constructor has returned.
    Parts& make = parts != nullptr ? *parts : g_programParts;

    MakeIfAbsent<IEffect::IFactory>(make, &Parts::CreateEffectFactory);
    MakeIfAbsent<IEffect::IHandler>(make, &Parts::CreateEffectHandler);
    MakeIfAbsent<IEffect::IReference>(make, &Parts::CreateEffectReference);
    MakeIfAbsent<Effect::IUnit::IFactory>(make, &Parts::CreateEffectUnitFactory);

    MakeIfAbsent<Doll::Linked::IAnimDesc::IFactory>(make, &Parts::CreateAnimDescFactory);
    MakeIfAbsent<IDoll::IFactory>(make, &Parts::CreateDollFactory);
    MakeIfAbsent<IDoll::IHandler>(make, &Parts::CreateDollHandler);
    MakeIfAbsent<IDoll::IReference>(make, &Parts::CreateDollReference);
    MakeIfAbsent<Doll::Linked::ILinkedBody::IConstruct>(make, &Parts::CreateLinkedBodyConstruct);
    MakeIfAbsent<Doll::Panel::IUnit::IFactory>(make, &Parts::CreatePanelUnitFactory);

    if (MakeIfAbsent<IEnvironment>(make, &Parts::CreateEnvironment))
        IEnvironment::ms_pInstance->Init();

    // Each object is initialised before the next is made, so the mouse's Init can count on the
    // environment step having run, but not on the camera.
    if (MakeIfAbsent<IStageSetting::IMouse>(make, &Parts::CreateMouse))
        IStageSetting::IMouse::ms_pInstance->Init();
    if (MakeIfAbsent<IStageSetting::ICamera>(make, &Parts::CreateCamera))
        IStageSetting::ICamera::ms_pInstance->Init();

    MakeIfAbsent<IImageTable::IImageString>(make, &Parts::CreateImageString);
    MakeIfAbsent<IImageTable>(make, &Parts::CreateImageTable);

    MakeIfAbsent<IAnimCache>(make, &Parts::CreateAnimCache);

    // Registration comes last, so while the steps above run, this object cannot yet be found as
    // the construct instance.
    Register(this);
}

Provider::~Provider()
{
    using Framework::Common::DestroyIfPresent;
    Unregister();

    // The cache goes first, so whatever the later deletions run must cope with its instance being
    // null.
    DestroyIfPresent<IAnimCache>();
    DestroyIfPresent<IEnvironment>();

    DestroyIfPresent<IEffect::IReference>();
    DestroyIfPresent<Effect::IUnit::IFactory>();
    DestroyIfPresent<IEffect::IFactory>();
    // From here on no effect handler exists, so a doll that calls EndEffects while it is deleted
    // below just empties its set.
    DestroyIfPresent<IEffect::IHandler>();

    DestroyIfPresent<Doll::Linked::ILinkedBody::IConstruct>();
    // Destroying the registry deletes every remaining doll, so it goes before the doll handler and
    // the factories, which are then still present for the dolls' destructors.
    DestroyIfPresent<IDoll::IReference>();
    DestroyIfPresent<IDoll::IHandler>();
    DestroyIfPresent<IDoll::IFactory>();
    // This deletes all animation descriptions, so it must follow the registry, whose dolls may
    // still be holding some.
    DestroyIfPresent<Doll::Linked::IAnimDesc::IFactory>();
    DestroyIfPresent<Doll::Panel::IUnit::IFactory>();

    DestroyIfPresent<IStageSetting::IMouse>();
    DestroyIfPresent<IStageSetting::ICamera>();

    // Here the order is the reverse of creation: the image table goes while the image-string table
    // still exists.
    DestroyIfPresent<IImageTable>();
    DestroyIfPresent<IImageTable::IImageString>();
}

} // namespace Framework::DollStage::Construct
