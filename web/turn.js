// A phone held sideways would show the portrait game shrunk to a strip, its fruit under a
// finger's size: it shows a card asking to turn the phone instead, and a running level pauses.
(() => {
  const sideways = window.matchMedia(
    '(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
  const card = document.createElement('div');
  card.id = 'turn';
  card.setAttribute('role', 'alert');
  card.innerHTML = '<div class="phone"></div><p>Turn your phone upright to play</p>';
  const style = document.createElement('style');
  style.textContent = `
    #turn { position: fixed; inset: 0; z-index: 2; display: none; flex-direction: column;
      align-items: center; justify-content: center; background: #2a6b2f; color: #fff;
      font: bold 22px/1.3 sans-serif; text-align: center; }
    #turn.shown { display: flex; }
    #turn .phone { width: 44px; height: 76px; border: 5px solid #fff; border-radius: 10px;
      transform: rotate(-90deg); animation: fc-turn 2s ease-in-out infinite; }
    @keyframes fc-turn { 0%, 30% { transform: rotate(-90deg); } 60%, 100% { transform: rotate(0); } }
  `;
  const update = () => {
    card.classList.toggle('shown', sideways.matches);
    // Before the game runs there is no level to pause (and its functions cannot be called yet).
    const game = window.Module;
    if (sideways.matches && game && game.calledRun && game._fc_page_left) game._fc_page_left();
  };
  document.head.appendChild(style);
  document.addEventListener('DOMContentLoaded', () => {
    document.body.appendChild(card);
    update();
  });
  sideways.addEventListener('change', update);
})();
