// The share button's picture: the Web Share API with the PNG file where the browser offers it,
// else a download of it.
mergeInto(LibraryManager.library, {
  fc_share_picture__deps: ['$FS'],
  fc_share_picture: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var name = path.split('/').pop();
    var bytes = FS.readFile(path);
    FS.unlink(path);
    var file = new File([bytes], name, { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Fruit Cascade' }).catch(function () {});
      return 1;
    }
    var url = URL.createObjectURL(file);
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    return 0;
  },
});
