/*
 * Flattens the object trees of the world's scenes into one list of items per frame, sorts it and
 * sends it as 2D triangles to a shared batch. Draw resets the per-frame lists, fills the
 * background and takes a View of the camera; Collect then walks the objects, combining each
 * placement with its parent's. The sorted items are drawn in turn, with labels put aside until the
 * end. No depth buffer is used, so the order of the list alone decides what covers what. Items
 * point into the world and the scratch vectors are reused from polygon to polygon, so the world
 * must stay unchanged while Draw runs.
 */
#include "frontend/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/Visual.h"
#include "frontend/DrawBatch.h"
#include "frontend/SdlColor.h"
#include "frontend/ShapeMesh.h"
#include "game/buffs/BuffMaterial.h"

namespace Frontend {

namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

constexpr float FLAT_HEIGHT = 0.06f;  // half the world height below which a thing counts as lying flat
constexpr float GROUND_LEVEL = 0.15f; // flat things whose top is at most this high lie on the ground
constexpr float TOP_STEP = 0.001f;    // tops closer than this are level (float sums of offsets and sizes differ)
constexpr float STRIPE_WHITE = 0.45f; // how much lighter stripes are than their patch
constexpr float LABEL_SHARE = 0.38f;  // label height, of the visual's smaller footprint side
constexpr float LABEL_FORWARD = 0.3f; // how far towards the camera a label sits, of that side
constexpr float MIN_LABEL_PIXELS = 9;
constexpr float MAX_LABEL_PIXELS = 120;
constexpr float MIN_PARTICLE_PIXELS = 1.5f;
constexpr Color NO_CAMERA_BACKGROUND = Color::FromHex(0x101318);

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A well-mixed 32-bit hash of three numbers, for particles that look random and the same on every run.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    // Unsigned arithmetic wraps, so overflow is simply part of the mixing. The added constants
    // keep b and c from dropping out of the sum when they are zero.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Random01(uint32_t a, uint32_t b, uint32_t c) {
    // A float holds 24 significant bits, so the top 24 bits of the hash convert exactly. The
    // largest result is 16777215/16777216, which stays below 1.
    return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

} // namespace

// The camera's values, worked out once and used for a whole frame. It keeps pointers to the camera
// and the mapping, so it must not outlive either.
struct WorldRenderer::View {
    const Engine::Camera* Camera = nullptr;
    Vector3 Position;
    Quaternion Inverse;
    float TanHalf = 1;
    float Aspect = 1;
    Vector2 Screen;
    float Near = 0.3f;
    float Far = 1000;
    float Focal = 1; // drawing pixels per world unit at a depth of one unit
    const ScreenMapping* Mapping = nullptr;

    static View Of(const Engine::Camera& camera, const ScreenMapping& mapping) {
        View view;
        view.Camera = &camera;
        const Engine::Transform& t = camera.GetTransform();
        view.Position = t.Position();
        view.Inverse = Quaternion::Inverse(t.Rotation());
        view.TanHalf = std::tan(camera.FieldOfView() * Engine::Mathf::DEG2RAD * 0.5f);
        view.Aspect = camera.Aspect();
        view.Screen = camera.PixelSize();
        view.Near = camera.NearClip();
        view.Far = camera.FarClip();
        // With a 90 degree field of view, a screen 1000 high and a mapping scale of 1, this gives
        // 500, so a unit at depth 10 covers 50 pixels. A zero field of view would divide by zero,
        // hence the fallback.
        view.Focal = view.TanHalf > 0 ? view.Screen.y * 0.5f / view.TanHalf * mapping.Scale : 1;
        view.Mapping = &mapping;
        return view;
    }

    // Undoing the camera's rotation on the offset from it leaves z as the depth along the viewing
    // direction. All near, far and sorting tests use that z.
    Vector3 ToView(Vector3 world) const { return Inverse * (world - Position); }
    // A point in front of the near plane, in view space, to drawing pixels (the camera's own projection).
    Vector2 ToOutput(Vector3 v) const {
        // Both divisions need a positive z, so callers test against the near plane first. With z
        // 10, TanHalf 0.5 and y 5, ndcY is 1, which maps to exactly Screen.y.
        const float ndcX = v.x / (v.z * TanHalf * Aspect);
        const float ndcY = v.y / (v.z * TanHalf);
        return Mapping->ScreenToOutput({(ndcX + 1) * 0.5f * Screen.x, (ndcY + 1) * 0.5f * Screen.y});
    }
};

Color WorldRenderer::Shade(Color tint, Vector3 normal) {
    const Vector3 n = normal.Normalized();
    const Vector3 towardsLight = (-LIGHT_DIRECTION).Normalized();
    // Faces turned away from the light keep the ambient share. For a face pointing straight up the
    // dot product is about 0.795, giving 0.42 + 0.6 * 0.795, or about 0.90.
    const float light = AMBIENT + DIFFUSE * std::max(0.0f, Vector3::Dot(n, towardsLight));
    return {tint.r * light, tint.g * light, tint.b * light, tint.a};
}

std::optional<Vector2> WorldRenderer::Project(const Engine::Camera& camera, Vector3 world,
                                              const ScreenMapping& mapping) {
    const View view = View::Of(camera, mapping);
    const Vector3 v = view.ToView(world);
    // Only the near plane is tested: a point beside the screen or past the far plane still gets a
    // position.
    if (v.z < view.Near) {
        return std::nullopt;
    }
    return view.ToOutput(v);
}

void WorldRenderer::Draw(Engine::World& world, const ScreenMapping& mapping) {
    // Reset before the camera check, so a frame without a camera reports zeros instead of the
    // previous frame's figures.
    _stats = {};
    _items.clear();
    _labels.clear();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    const Vector2 viewport = mapping.ViewportSize();
    const SDL_Color background = ToSdlColor(camera ? camera->BackgroundColor() : NO_CAMERA_BACKGROUND);
    // The background replaces whatever was there, so blending is off for this one rectangle and on
    // again for everything after it.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
    const SDL_FRect area{mapping.ViewportOrigin.x, mapping.ViewportOrigin.y, viewport.x, viewport.y};
    SDL_RenderFillRectF(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (!camera) {
        return;
    }

    const View view = View::Of(*camera, mapping);
    for (const auto& scene : world.Scenes()) {
        for (const Engine::GameObject* root : scene->RootObjects()) {
            Collect(*root, Placement{}, view);
        }
    }
    // Ties keep the order in which Collect found the items, because the sort is stable; level
    // things of equal area therefore don't swap places from frame to frame.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.Ground != b.Ground) {
            return a.Ground;
        }
        if (a.Ground) {
            if (a.TopStep != b.TopStep) {
                return a.TopStep < b.TopStep;
            }
            return a.Area > b.Area;
        }
        return a.Depth > b.Depth;
    });

    _text.StartFrame();
    _batch.UseTexture(nullptr); // the atlas pages may have been made anew
    // The batch's count runs on across frames, so this frame's share is the difference taken after
    // the final Flush.
    const size_t sentBefore = _batch.TrianglesSent();
    for (const Item& item : _items) {
        if (item.Shape) {
            DrawShape(item, view);
            // Stripes share the plane of the box's top, so they must follow their own box at once;
            // a nearer item drawn in between would be painted over by them.
            if (item.TextureOffset) {
                DrawStripes(item, view);
            }
            QueueLabel(item, view);
        } else {
            DrawParticles(item, view);
        }
    }
    std::stable_sort(_labels.begin(), _labels.end(), [](const Label& a, const Label& b) { return a.Depth > b.Depth; });
    for (const Label& label : _labels) {
        _text.DrawLabel(_batch, label.Text, label.Centre, label.Height, {255, 255, 255, 255});
    }
    _batch.Flush();
    _stats.Triangles = _batch.TrianglesSent() - sentBefore;
    _stats.Labels = _labels.size();
}

void WorldRenderer::Collect(const Engine::GameObject& object, const Placement& parent, const View& view) {
    if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) {
        return; // nothing below an inactive object shows (pools keep their reserves so)
    }
    const Engine::Transform& transform = object.GetTransform();
    Placement place;
    // The parent scales, then rotates, then moves the local position: under an unrotated parent at
    // x 10 with scale 2, a child at local x 3 lands at 16.
    place.Position = parent.Apply(transform.LocalPosition());
    place.Rotation = parent.Rotation * transform.LocalRotation();
    // Scales multiply axis by axis, so a rotated child of an unevenly scaled parent is not
    // sheared.
    place.Scale = Vector3::Scale(parent.Scale, transform.LocalScale());

    // This lookup only tells whether the loop is needed. An object may carry several visuals, and
    // each enabled one becomes an item of its own.
    if (object.GetComponent<Engine::Visual>()) {
        for (const auto& component : object.Components()) {
            const auto* visual = dynamic_cast<const Engine::Visual*>(component.get());
            if (visual && visual->IsEnabled() && !visual->IsMarkedForDestroy()) {
                AddVisual(*visual, object, place, view);
            }
        }
    }
    if (object.GetComponent<Engine::ParticleEffect>()) {
        for (const auto& component : object.Components()) {
            const auto* effect = dynamic_cast<const Engine::ParticleEffect*>(component.get());
            if (!effect || !effect->IsActiveAndEnabled() || !effect->IsPlaying()) {
                continue;
            }
            // The whole effect is sorted as one item by its object's position. Ground stays false,
            // so it takes its place among the solids by depth.
            Item item;
            item.Effect = effect;
            item.Place = place;
            item.Centre = place.Position;
            item.Depth = view.ToView(place.Position).z;
            item.Order = _items.size();
            _items.push_back(item);
        }
    }
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        Collect(transform.GetChild(i).GetGameObject(), place, view);
    }
}

void WorldRenderer::AddVisual(const Engine::Visual& visual, const Engine::GameObject& object, const Placement& place,
                              const View& view) {
    Item item;
    item.Shape = &visual;
    item.Place = place;
    item.Centre = place.Apply(visual.Offset);
    item.Depth = view.ToView(item.Centre).z;
    item.Order = _items.size();
    // Half the world-space height of the visual's box, for any rotation.
    const Vector3 half = Vector3::Scale(place.Scale, visual.Size) * 0.5f;
    const Vector3 axes[3] = {place.Rotation * Vector3::Right(), place.Rotation * Vector3::Up(),
                             place.Rotation * Vector3::Forward()};
    float halfHeight = 0;
    for (int i = 0; i < 3; ++i) {
        // Each half-axis adds the part of its length that points up or down. A box with half sizes
        // 1, 2, 3 turned a quarter about z has only its x axis vertical, so the half height is 1.
        // The absolute value also covers negative scales.
        halfHeight += std::fabs(axes[i].y * half[i]);
    }
    const float top = item.Centre.y + halfHeight;
    // Whole steps make "level" a true equivalence, which the sort needs; comparing floats with a
    // tolerance would not be transitive. Tops at 0.0499 and 0.0501 both become step 50.
    item.TopStep = static_cast<int>(std::lround(top / TOP_STEP));
    // Both limits matter: a slab of half height 0.05 centred at height 0.05 has its top at 0.10
    // and counts as ground, while the same slab at height 1 is sorted by depth.
    item.Ground = halfHeight <= FLAT_HEIGHT && top <= GROUND_LEVEL;
    item.Area = std::fabs(half.x * half.z) * 4;
    // Having an offset at all is what makes Draw add stripes, so an offset of zero still shows
    // them.
    if (visual.Shape == Engine::VisualShape::Box) {
        if (const auto* material = object.GetComponent<Game::Entities::BuffMaterial>()) {
            item.TextureOffset = material->MainTextureOffset();
        }
    }
    // A sphere around the box serves for any rotation. With the near plane at 0.3 and radius 1, a
    // centre at depth -0.8 is dropped (0.2 < 0.3) but one at -0.5 is kept. Visuals off to the side
    // are not filtered here.
    const float radius = half.Magnitude();
    if (item.Depth + radius < view.Near || item.Depth - radius > view.Far) {
        return; // wholly behind the camera or past its far plane
    }
    ++_stats.Visuals;
    _items.push_back(std::move(item));
}

// The corners must run in order around a convex polygon. Clipping one against a single plane keeps
// it convex, as the batch call at the end requires.
void WorldRenderer::FillWorldPolygon(const Vector3* corners, size_t count, SDL_Color color, const View& view) {
    _clip.clear();
    bool allInFront = true;
    for (size_t i = 0; i < count; ++i) {
        _clip.push_back(view.ToView(corners[i]));
        allInFront = allInFront && _clip.back().z >= view.Near;
    }
    if (!allInFront) {
        // Keep the part in front of the near plane.
        _clipScratch.clear();
        // Walks the edges from p to q: a corner in front is kept, and an edge that crosses the
        // plane adds its crossing point. A triangle with one corner behind thus becomes a
        // quadrilateral.
        for (size_t i = 0; i < _clip.size(); ++i) {
            const Vector3 p = _clip[i];
            const Vector3 q = _clip[(i + 1) % _clip.size()];
            const bool pIn = p.z >= view.Near;
            const bool qIn = q.z >= view.Near;
            if (pIn) {
                _clipScratch.push_back(p);
            }
            if (pIn != qIn) {
                // The ends lie on different sides, so their depths differ and the division is
                // defined. With near 0.3 and depths 0.1 and 0.5, the crossing is at 0.5 of the
                // edge.
                _clipScratch.push_back(Vector3::Lerp(p, q, (view.Near - p.z) / (q.z - p.z)));
            }
        }
        _clip.swap(_clipScratch);
        if (_clip.size() < 3) {
            return;
        }
    }
    _projected.clear();
    for (const Vector3& v : _clip) {
        _projected.push_back(view.ToOutput(v));
    }
    _batch.ConvexPolygon(_projected, color);
}

void WorldRenderer::DrawShape(const Item& item, const View& view) {
    const Engine::Visual& visual = *item.Shape;
    _local.clear();
    AppendShapeTriangles(visual.Shape, visual.Size, _local);
    const bool twoSided = visual.Shape == Engine::VisualShape::Quad;
    _batch.UseTexture(nullptr);
    for (size_t i = 0; i + 2 < _local.size(); i += 3) {
        const Vector3 corners[3] = {item.Place.Apply(visual.Offset + _local[i]),
                                    item.Place.Apply(visual.Offset + _local[i + 1]),
                                    item.Place.Apply(visual.Offset + _local[i + 2])};
        Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
        // A triangle squeezed to almost no area, for instance by a zero scale, has no usable
        // direction for shading or facing.
        if (normal.SqrMagnitude() < 1e-14f) {
            continue;
        }
        const Vector3 middle = (corners[0] + corners[1] + corners[2]) / 3;
        const Vector3 toCamera = view.Position - middle;
        // Convex shapes around their centre: a face points outwards when it points away from the centre. Faces
        // through the centre (a flat quad) face the camera.
        const float outward = Vector3::Dot(normal, middle - item.Centre);
        // The winding of the triangles doesn't matter, since the normal is turned here. For a
        // centre at the origin, a top face at height 0.5 whose normal came out pointing down gives
        // a negative product and is flipped.
        if ((twoSided || std::fabs(outward) < 1e-9f) ? Vector3::Dot(normal, toCamera) < 0 : outward < 0) {
            normal = -normal;
        }
        if (!twoSided && Vector3::Dot(normal, toCamera) <= 0) {
            continue; // a back face
        }
        FillWorldPolygon(corners, 3, ToSdlColor(Shade(visual.Tint, normal)), view);
    }
}

void WorldRenderer::DrawStripes(const Item& item, const View& view) {
    const Engine::Visual& visual = *item.Shape;
    const Vector3 h = visual.Size * 0.5f;
    // The top face, u along the visual's x and v along its z.
    const Vector3 origin = item.Place.Apply(visual.Offset + Vector3{-h.x, h.y, -h.z});
    const Vector3 alongU = item.Place.Apply(visual.Offset + Vector3{h.x, h.y, -h.z}) - origin;
    const Vector3 alongV = item.Place.Apply(visual.Offset + Vector3{-h.x, h.y, h.z}) - origin;
    // With v along z and u along x, this order of the product points to the visual's own up side
    // when nothing is mirrored.
    const Vector3 normal = Vector3::Cross(alongV, alongU);
    if (Vector3::Dot(normal, view.Position - origin) <= 0) {
        return; // seen from below
    }
    const Color light = Lerp(visual.Tint, {1, 1, 1, visual.Tint.a}, STRIPE_WHITE);
    const SDL_Color colour = ToSdlColor(Shade(light, normal));
    // The texture is sampled at uv + offset: light bands where frac((s.u + s.v) * bands) < 1/2.
    const Vector2 offset = *item.TextureOffset;
    // Band k covers the points where (u + v) * bands + phase lies between k and k + 1/2. An offset
    // of (0.5, 0) gives phase 1.5, so band 2 runs from u + v = 0.167 to 0.333.
    const float phase = (offset.x + offset.y) * STRIPE_BANDS;
    // Over the square u + v runs from 0 to 2, which bounds k. The range has a spare band at each
    // end, and the test in the loop drops those that miss the square.
    const int first = static_cast<int>(std::floor(phase)) - 1;
    const int last = static_cast<int>(std::ceil(phase + 2 * STRIPE_BANDS)) + 1;
    Vector3 corners[16];
    for (int k = first; k <= last; ++k) {
        const float lo = (static_cast<float>(k) - phase) / STRIPE_BANDS;
        const float hi = (static_cast<float>(k) + 0.5f - phase) / STRIPE_BANDS;
        if (hi <= 0 || lo >= 2) {
            continue;
        }
        // Clipping cuts the polygon in place, so each band starts again from the full unit square.
        _band = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ClipToHalfPlane(_band, {hi, 0}, {hi - 1, 1}, _bandScratch); // u + v <= hi
        ClipToHalfPlane(_band, {lo - 1, 1}, {lo, 0}, _bandScratch); // u + v >= lo
        // Fewer than three corners enclose no area, and the upper limit is the size of the corners
        // array. Two cuts leave a square with at most six corners.
        if (_band.size() < 3 || _band.size() > 16) {
            continue;
        }
        for (size_t i = 0; i < _band.size(); ++i) {
            corners[i] = origin + alongU * _band[i].x + alongV * _band[i].y;
        }
        FillWorldPolygon(corners, _band.size(), colour, view);
    }
}

// No particle is stored: everything follows from the effect's time, id and play count, so the same
// values give the same picture, and a new play gives a new pattern.
void WorldRenderer::DrawParticles(const Item& item, const View& view) {
    const Engine::ParticleEffect& effect = *item.Effect;
    const Engine::ParticleLook& look = effect.Look();
    const float duration = effect.Duration();
    const auto id = static_cast<uint32_t>(effect.GetInstanceID());
    const auto play = static_cast<uint32_t>(effect.PlayCount());
    _batch.UseTexture(nullptr);
    for (int i = 0; i < look.Count; ++i) {
        const auto index = static_cast<uint32_t>(i);
        float t = effect.Time();
        if (effect.IsLooping() && duration > 0) {
            // Looping particles are spread evenly over the cycle. With duration 2, four particles
            // and time 0.5, they are at 0.5, 1.0, 1.5 and 0. Without looping they all start
            // together.
            t = std::fmod(t + duration * static_cast<float>(i) / static_cast<float>(look.Count), duration);
        }
        const float life = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
        const Color colour = Lerp(look.StartColor, look.EndColor, life);
        if (colour.a <= 0.01f) {
            continue;
        }
        // Plays are 64 seeds apart, so up to 64 particles share none with the next play. The last
        // argument picks separate numbers for angle, rise and speed.
        const float azimuth = 2 * Engine::Mathf::PI * Random01(id, play * 64 + index, 0);
        const float up = 0.25f + 0.75f * Random01(id, play * 64 + index, 1);
        // Completes a unit vector: a rise of 0.6 leaves 0.8 across. The rise is at least 0.25, so
        // every particle sets out upwards.
        const float across = std::sqrt(std::max(0.0f, 1 - up * up));
        const Vector3 direction{across * std::cos(azimuth), up, across * std::sin(azimuth)};
        const float speed = look.Spread * (0.35f + 0.65f * Random01(id, play * 64 + index, 2));
        // Ordinary throw motion solved for time t, so skipped frames cause no drift: gravity 10
        // after 0.5 pulls a particle down by 1.25. The object's rotation and scale are not
        // applied.
        const Vector3 position =
            item.Place.Position + direction * (speed * t) + Vector3{0, -0.5f * look.Gravity * t * t, 0};
        const Vector3 v = view.ToView(position);
        if (v.z < view.Near) {
            continue;
        }
        const Vector2 centre = view.ToOutput(v);
        // Size 0.2 with focal 500 at depth 10 gives 10 pixels, so half is 5. The minimum keeps
        // distant particles from vanishing.
        const float half = std::max(MIN_PARTICLE_PIXELS, look.Size * view.Focal / v.z) * 0.5f;
        const SDL_Color c = ToSdlColor(colour);
        _batch.Triangle(centre + Vector2{-half, -half}, centre + Vector2{half, -half}, centre + Vector2{half, half}, c);
        _batch.Triangle(centre + Vector2{-half, -half}, centre + Vector2{half, half}, centre + Vector2{-half, half}, c);
        ++_stats.Particles;
    }
}

void WorldRenderer::QueueLabel(const Item& item, const View& view) {
    const Engine::Visual& visual = *item.Shape;
    if (visual.Label.empty()) {
        return;
    }
    const Vector3 size = Vector3::Scale(item.Place.Scale, visual.Size);
    const float footprint = std::min(std::fabs(size.x), std::fabs(size.z));
    const Vector3 top = item.Place.Apply(visual.Offset + Vector3{0, visual.Size.y * 0.5f, 0});
    Vector3 towardsCamera = view.Position - top;
    // Without the height the label slides level across the top instead of rising towards the
    // camera.
    towardsCamera.y = 0;
    const Vector3 anchor = top + towardsCamera.Normalized() * (footprint * LABEL_FORWARD);
    const Vector3 v = view.ToView(anchor);
    if (v.z < view.Near) {
        return;
    }
    // A footprint of 1 with focal 500 gives 19 pixels at depth 10; at depth 30 it would be 6.3, so
    // the minimum of 9 applies.
    const float pixels = std::clamp(footprint * LABEL_SHARE * view.Focal / v.z, MIN_LABEL_PIXELS, MAX_LABEL_PIXELS);
    _labels.push_back({visual.Label, view.ToOutput(v), pixels, v.z});
}

} // namespace Frontend
