# Names the service worker's cache after the build's contents (cmake -DPAGE=folder -P stamp.cmake),
# so a new build replaces the cached one and an unchanged one keeps it.
set(hashes "")
foreach(file stairblade.js stairblade.wasm stairblade.data index.html shell.js style.css
        manifest.webmanifest)
    file(SHA256 "${PAGE}/${file}" hash)
    string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${PAGE}/service-worker.js" worker)
string(REGEX REPLACE "const BUILD = \"[^\"]*\";" "const BUILD = \"${version}\";" worker "${worker}")
file(WRITE "${PAGE}/service-worker.js" "${worker}")

# The sizes the page's progress bar counts towards, and the version it may show.
file(SIZE "${PAGE}/stairblade.wasm" wasm_size)
file(SIZE "${PAGE}/stairblade.data" data_size)
file(WRITE "${PAGE}/build.json"
    "{\"version\": \"${version}\", \"wasm\": ${wasm_size}, \"data\": ${data_size}}\n")
