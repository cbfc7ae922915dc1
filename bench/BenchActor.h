#pragma once

// An actor of the benchmark programs whose template is built in memory
// instead of read from a file: the template path only names it.

#include "core/file/Path.h"
#include "engine/actors/Actor.h"

namespace ZOR::Bench
{
class TemplateActor : public Actor
{
public:
    TemplateActor(const Actor_Template* actorTemplate, const char* templatePath) : m_benchTemplate(actorTemplate)
    {
        setTemplatePath(Path(templatePath));
    }
    const TemplatePickable* requestTemplateType(const Path&) const override { return m_benchTemplate; }

private:
    const Actor_Template* m_benchTemplate;
};
} // namespace ZOR::Bench
