
class OmbrelBridgeExtension {
    enable() {
        this._bridge = ombrelBridge({Gio, GLib, Meta, Shell, Main, global,
            folder: ExtensionUtils.getCurrentExtension().path});
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}

function init() {
    return new OmbrelBridgeExtension();
}
