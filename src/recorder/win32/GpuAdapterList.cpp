/*
 * Lists the graphics adapters through a dxgi.dll loaded at run time. The result is nullopt when
 * the library or its CreateDXGIFactory1 is missing, with note saying which. It is an empty list
 * when the factory fails, with the HRESULT in note. Otherwise it holds each adapter whose
 * description reads.
 */
#include "recorder/win32/GpuAdapterList.h"

#include <windows.h>
#include <dxgi.h>

namespace vorlix::recorder {

std::optional<std::vector<GpuAdapter>> ListGpuAdapters(std::wstring* note) {
  note->clear();
  HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
  if (!dxgi) {
    *note = L"no dxgi.dll";
    return std::nullopt;
  }
  using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);
  const auto create = reinterpret_cast<CreateFactory>(reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory1")));
  IDXGIFactory1* factory = nullptr;
  std::optional<std::vector<GpuAdapter>> out;
  const HRESULT hr = create ? create(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory)) : E_NOTIMPL;
  if (!create) {
    *note = L"dxgi.dll without CreateDXGIFactory1";
  } else if (FAILED(hr) || !factory) {
    wchar_t text[64];
    swprintf(text, 64, L"DXGI refused to start (%08lx)", static_cast<unsigned long>(hr));
    *note = text;
    out.emplace();
  } else {
    out.emplace();
    IDXGIAdapter1* adapter = nullptr;
    // Only DXGI_ERROR_NOT_FOUND ends the walk. Any other failure skips that index and goes on to
    // the next.
    for (UINT i = 0; factory->EnumAdapters1(i, &adapter) != DXGI_ERROR_NOT_FOUND; ++i) {
      DXGI_ADAPTER_DESC1 desc{};
      if (adapter && SUCCEEDED(adapter->GetDesc1(&desc)))
        out->push_back(GpuAdapter{desc.VendorId, (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0, desc.Description});
      // Each adapter is released inside the loop, so none is held while the next one is fetched.
      if (adapter) adapter->Release();
      adapter = nullptr;
    }
    factory->Release();
  }
  // The library is freed only after the factory has been released, since the factory's code lives
  // in it.
  FreeLibrary(dxgi);
  return out;
}

}  // namespace vorlix::recorder
